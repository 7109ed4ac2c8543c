# Writes a C++ source that holds the text of one file: cmake -DIN=file -DOUT=file.cpp -DNAME=symbol -P
file(READ ${IN} text)
file(WRITE ${OUT} "// Made from ${IN} at build time.\nnamespace kiv {\nextern const char ${NAME}[];\nconst char ${NAME}[] = R\"kivtext(${text})kivtext\";\n}  // namespace kiv\n")
