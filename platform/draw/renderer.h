#pragma once
// Draws a DrawList with OpenGL ES 2.0 (and so WebGL 1): the desktop window, the off-screen
// targets of shots and tests, and the browser share this code.
//
// Colours in a DrawList have straight alpha; the renderer premultiplies vertex colours and
// uploads pictures premultiplied, and blends with (ONE, ONE_MINUS_SRC_ALPHA).
// Every command becomes quads of one vertex format, grouped into batches that change only
// when the texture or the clip changes; shapes (rectangles, rounded rectangles, circles,
// polylines) are drawn by a distance function in the fragment shader and join any batch.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/draw/draw_list.h"

namespace platform {

class Renderer {
public:
    Renderer();
    ~Renderer();  // releases its GL objects; the context must still be current
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Compiles the shaders and makes the buffers; needs a current GL ES 2 (or WebGL 1) context.
    bool Init(std::string* error = nullptr);
    bool ready() const { return program_ != 0; }

    // Clears the bound framebuffer (all of it) to a colour.
    void Clear(Color c);
    // Draws the list into the bound framebuffer of w x h pixels. An empty list touches nothing.
    void Draw(const DrawList& list, int w, int h);

    // What the last Draw issued.
    int DrawCalls() const { return drawCalls_; }
    int Quads() const { return quads_; }

    // Deletes every GL object (the context must be current); Init may be called again.
    void Release();
    // Forgets the GL objects without deleting them, after the context was lost.
    void ForgetContext();

    struct Vertex {
        float x, y, u, v;
        uint8_t color[4];   // premultiplied
        uint8_t border[4];  // premultiplied
        float lx, ly;       // shapes: position relative to the shape (pixels)
        float mode, bw;     // 0 textured, 1 rounded box, 2 line; border width
        float sx, sy, sr, unused;  // box: half width, half height, corner radius; line: length, half width
    };
    static_assert(sizeof(Vertex) == 56);

private:
    struct Texture {
        uint32_t gl = 0;
        uint32_t version = 0;
        int width = 1, height = 1;
        uint64_t checked = 0;  // registry generation last compared
    };
    struct Scissor {
        bool on = false;
        int x = 0, y = 0, w = 0, h = 0;
        bool operator==(const Scissor&) const = default;
    };
    struct Batch {
        uint32_t texture;  // GL name; 0 while only shapes were added
        Scissor scissor;
        uint32_t firstVertex;
        uint32_t quads;
    };

    Texture& TextureFor(ImageId id);
    void Upload(Texture& t, ImageId id);
    Vertex* AddQuad(uint32_t texture);
    void AddShape(RectF r, float radius, Color fill, float border, Color borderColor);
    void AddImage(const DrawCommand& c);
    void AddGlyphs(const DrawList& list, const DrawCommand& c);
    void AddPolyline(const DrawList& list, const DrawCommand& c);
    void SetClip(int targetH);

    uint32_t program_ = 0;
    uint32_t vertexBuffer_ = 0, indexBuffer_ = 0;
    int scaleLoc_ = -1, textureLoc_ = -1;
    int attribs_[5] = {-1, -1, -1, -1, -1};
    uint32_t white_ = 0;
    std::vector<Texture> textures_;
    std::vector<uint8_t> uploadScratch_;
    std::vector<Vertex> vertices_;
    std::vector<Batch> batches_;
    std::vector<RectF> clips_;
    std::vector<Vec2> pathScratch_;
    Scissor scissor_;
    bool clippedAway_ = false;
    int targetW_ = 0, targetH_ = 0;
    int drawCalls_ = 0, quads_ = 0;
};

// An off-screen colour target of any size (a framebuffer with an RGBA texture).
class RenderTarget {
public:
    RenderTarget() = default;
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // Needs a current context; false with a reason when the size is unsupported.
    bool Create(int w, int h, std::string* error = nullptr);
    void Release();
    void Bind() const;    // draw into this target
    static void Unbind(); // draw into the default framebuffer again

    // The target's pixels as RGBA8, top row first, straight alpha.
    std::vector<uint8_t> ReadPixels() const;

    int width() const { return width_; }
    int height() const { return height_; }
    uint32_t texture() const { return texture_; }

private:
    uint32_t framebuffer_ = 0, texture_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace platform
