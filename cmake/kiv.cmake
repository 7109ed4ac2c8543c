# Shared compile settings for every target of the project.
add_library(kiv_options INTERFACE)
target_compile_options(kiv_options INTERFACE -Wall -Wextra -Wpedantic -Werror -Wno-missing-field-initializers)
target_include_directories(kiv_options INTERFACE ${PROJECT_SOURCE_DIR})
if(KIV_SANITIZE)
  target_compile_options(kiv_options INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(kiv_options INTERFACE -fsanitize=address,undefined)
endif()
if(KIV_TSAN)
  target_compile_options(kiv_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(kiv_options INTERFACE -fsanitize=thread)
endif()

# kiv_test(NAME SOURCES... LIBS libs...) adds one GoogleTest executable registered with CTest.
function(kiv_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} kiv_options GTest::gtest GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "KIV_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

# kiv_game_screens(NAME GAME id LOGIC logic_lib SOURCES ...) builds a game's screens and scene
# as a library on the shell, and links it into kiv_app, whose registry lists the game when
# KIV_GAME_<ID> is set. The shell is read after the games, so that link is made once the top
# folder has been read.
function(kiv_game_screens name)
  cmake_parse_arguments(G "" "GAME;LOGIC" "SOURCES" ${ARGN})
  add_library(${name} STATIC ${G_SOURCES})
  target_link_libraries(${name} PUBLIC ${G_LOGIC} kiv_app)
  string(TOUPPER "KIV_GAME_${G_GAME}" define)
  # Deferred arguments are read when the call runs: bake the names in now.
  cmake_language(EVAL CODE
    "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]] CALL kiv_link_into_app [[${name}]] [[${define}]])")
endfunction()

function(kiv_link_into_app lib define)
  if(TARGET kiv_app)
    target_link_libraries(kiv_app PUBLIC ${lib})
    target_compile_definitions(kiv_app PRIVATE ${define}=1)
  endif()
endfunction()
