/*
 * Starts an OpenGL ES 2 context through EGL with no window surface and uses it to draw a DrawList
 * off screen, handing back pixels or a PNG. The first shot creates a process-wide context and
 * renderer, and later shots reuse them under a mutex. Each shot makes the context current on the
 * calling thread, fits the target to the size, clears, draws and reads back, in that order. A
 * failed start is remembered, so later calls return the stored reason without trying EGL again.
 */
#include "platform/draw/headless_gl.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/draw/png.h"
#include "platform/draw/renderer.h"

namespace platform {
namespace {

// Matches whole words only: a hit must start the list or follow a space, and end at a space or the
// terminator. EGL_KHR_image is therefore not found inside EGL_KHR_image_base.
bool HasExtension(const char* list, const char* name) {
    if (!list) return false;
    const size_t n = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n)
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}

// eglGetError also resets the code, so this must run before any other EGL call, cleanup included.
std::string EglError(const char* what) {
    char text[96];
    std::snprintf(text, sizeof text, "%s failed (EGL error 0x%04x)", what, static_cast<unsigned>(eglGetError()));
    return text;
}

// Guarded by mutex. Once tried is true, gl and renderer are either both set or both null.
struct Shots {
    std::mutex mutex;
    std::unique_ptr<HeadlessGl> gl;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<RenderTarget> target;
    std::string startError;
    bool tried = false;
    int lastDrawCalls = 0;
};

// Never destroyed: tearing EGL down during static destruction races the driver's own exit handlers.
Shots& TheShots() {
    static Shots* shots = new Shots();
    return *shots;
}

}  // namespace

std::unique_ptr<HeadlessGl> HeadlessGl::Create(std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = "headless GL: " + why;
        return nullptr;
    };
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless"))
        return fail("EGL has no surfaceless platform (EGL_MESA_platform_surfaceless)");
    EGLDisplay display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) return fail(EglError("eglGetPlatformDisplay"));
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor)) return fail(EglError("eglInitialize"));
    auto failTerminate = [&](std::string why) {
        eglTerminate(display);
        return fail(std::move(why));
    };
    if (!HasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context"))
        return failTerminate("the display has no EGL_KHR_surfaceless_context");
    // The message is built as the argument, so the error code is read before failTerminate calls
    // eglTerminate.
    if (!eglBindAPI(EGL_OPENGL_ES_API)) return failTerminate(EglError("eglBindAPI"));
    // EGL_SURFACE_TYPE defaults to EGL_WINDOW_BIT, which would filter out configs that cannot draw
    // to windows; 0 lifts that condition.
    const EGLint configAttribs[] = {EGL_SURFACE_TYPE, 0, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8,
                                    EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configs = 0;
    // eglChooseConfig can succeed with no match at all, hence the test of the count.
    if (!eglChooseConfig(display, configAttribs, &config, 1, &configs) || configs < 1)
        return failTerminate(EglError("eglChooseConfig (an ES 2 RGBA8 config)"));
    const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttribs);
    if (context == EGL_NO_CONTEXT) return failTerminate(EglError("eglCreateContext (ES 2)"));
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        // Taken before eglDestroyContext, whose own result would replace the error code.
        std::string why = EglError("eglMakeCurrent");
        eglDestroyContext(display, context);
        return failTerminate(std::move(why));
    }
    std::unique_ptr<HeadlessGl> gl(new HeadlessGl());
    gl->display_ = display;
    gl->context_ = context;
    return gl;
}

// The display stays initialised: EGL hands every caller the same surfaceless display, so
// terminating it here would pull the ground from under other contexts (the shared shot one).
HeadlessGl::~HeadlessGl() {
    if (!display_ || !context_) return;
    // EGL only marks a context for deletion while it is current, so it is unbound first.
    if (eglGetCurrentContext() == context_) eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display_, context_);
}

// No surface is attached, so drawing needs a framebuffer object bound, which RenderTarget
// supplies.
bool HeadlessGl::MakeCurrent() {
    return eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, static_cast<EGLContext>(context_)) == EGL_TRUE;
}

std::string HeadlessGl::Describe() const {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return std::string(renderer ? renderer : "?") + " / " + (version ? version : "?");
}

std::vector<uint8_t> RenderToPixels(const DrawList& list, int w, int h, Color clear, std::string* error) {
    Shots& s = TheShots();
    std::lock_guard lock(s.mutex);
    s.lastDrawCalls = 0;
    if (!s.tried) {
        // Set before the attempt, so a failed start is printed once and not repeated.
        s.tried = true;
        s.gl = HeadlessGl::Create(&s.startError);
        if (s.gl) {
            s.renderer = std::make_unique<Renderer>();
            std::string why;
            if (!s.renderer->Init(&why)) {
                s.startError = "headless GL: " + why;
                // The renderer goes first, because its destructor deletes GL objects and needs the
                // context alive.
                s.renderer.reset();
                s.gl.reset();
            }
        }
        if (!s.gl) std::fprintf(stderr, "%s\n", s.startError.c_str());
    }
    if (!s.gl) {
        if (error) *error = s.startError;
        return {};
    }
    if (!s.gl->MakeCurrent()) {
        if (error) *error = "headless GL: the context cannot be made current";
        return {};
    }
    if (!s.target || s.target->width() != w || s.target->height() != h) {
        if (!s.target) s.target = std::make_unique<RenderTarget>();
        if (!s.target->Create(w, h, error)) {
            s.target.reset();
            return {};
        }
    }
    // Drains errors left from earlier, so the check after drawing reports this shot's own.
    while (glGetError() != GL_NO_ERROR) {
    }
    s.target->Bind();
    s.renderer->Clear(clear);
    s.renderer->Draw(list, w, h);
    s.lastDrawCalls = s.renderer->DrawCalls();
    std::vector<uint8_t> pixels = s.target->ReadPixels();
    RenderTarget::Unbind();
    if (const GLenum glError = glGetError(); glError != GL_NO_ERROR) {
        if (error) *error = "headless GL: GL error " + std::to_string(glError) + " while drawing";
        return {};
    }
    return pixels;
}

bool RenderToPng(const DrawList& list, int w, int h, Color clear, const std::string& path, std::string* error) {
    const std::vector<uint8_t> pixels = RenderToPixels(list, w, h, clear, error);
    if (pixels.empty()) return false;
    return WritePng(path, w, h, pixels, error);
}

// Gives 0 after a shot that failed before drawing, since RenderToPixels resets the count first.
int LastShotDrawCalls() {
    Shots& s = TheShots();
    std::lock_guard lock(s.mutex);
    return s.lastDrawCalls;
}

}  // namespace platform
