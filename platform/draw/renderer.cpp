/*
 * Turns a DrawList into GL ES 2 draw calls with a single shader program. Draw walks the commands
 * in order, the Add methods append quads to one vertex array, and AddQuad groups consecutive quads
 * into batches by texture and scissor, which preserves paint order. The array is uploaded once and
 * each batch is drawn through a shared index buffer. Colours are premultiplied from vertex to
 * framebuffer, and RenderTarget converts them back to straight alpha on read-back. Everything that
 * touches GL needs the context current, and Init has to succeed before Draw does anything.
 */
#include "platform/draw/renderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/draw/images.h"

namespace platform {
namespace {

// No #version line: the same text compiles as GLSL ES 1.00 for ES 2 and WebGL 1.
// High precision where the fragment stage has it: shapes measure distances in target
// pixels, and half floats lose the sub-pixel edge on large panels.
constexpr const char* kVertexShader = R"(
attribute vec4 a_pos;
attribute vec4 a_color;
attribute vec4 a_border;
attribute vec4 a_local;
attribute vec4 a_shape;
uniform vec2 u_scale;
varying vec2 v_uv;
varying vec4 v_color;
varying vec4 v_border;
varying vec4 v_local;
varying vec4 v_shape;
void main() {
    gl_Position = vec4(a_pos.x * u_scale.x - 1.0, 1.0 - a_pos.y * u_scale.y, 0.0, 1.0);
    v_uv = a_pos.zw;
    v_color = a_color;
    v_border = a_border;
    v_local = a_local;
    v_shape = a_shape;
}
)";

// v_local.z is the mode, tested at 0.5 and 1.5 because it arrives as an interpolated float. For a
// box, v_local.xy is the offset from the centre, v_local.w the border width and v_shape the half
// sizes and radius; for a line, v_local.xy is along and across, and v_shape the length and half
// width. A square-cornered box with half width 50 has d = 0 at 50 pixels from its centre, so
// coverage there is 0.5.
constexpr const char* kFragmentShader = R"(
#ifdef GL_ES
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#endif
uniform sampler2D u_texture;
varying vec2 v_uv;
varying vec4 v_color;
varying vec4 v_border;
varying vec4 v_local;
varying vec4 v_shape;
void main() {
    if (v_local.z < 0.5) {
        gl_FragColor = texture2D(u_texture, v_uv) * v_color;
    } else if (v_local.z < 1.5) {
        // Rounded box: signed distance to the outline, one pixel of smoothing.
        vec2 q = abs(v_local.xy) - v_shape.xy + v_shape.z;
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - v_shape.z;
        float outer = clamp(0.5 - d, 0.0, 1.0);
        float inner = clamp(0.5 - d - v_local.w, 0.0, 1.0);
        gl_FragColor = v_color * inner + v_border * (outer - inner);
    } else {
        // Line: distance across the stroke, and along it near the end caps.
        float across = clamp(v_shape.y + 0.5 - abs(v_local.y), 0.0, 1.0);
        float along = clamp(min(v_local.x, v_shape.x - v_local.x), 0.0, 1.0);
        gl_FragColor = v_color * (across * along);
    }
}
)";

constexpr uint32_t kMaxQuads = 16383;  // 65532 vertices: 16-bit indices
constexpr float kMiterLimit = 4.0f;    // longest miter, in half widths
constexpr float kFarAlong = 1000.0f;   // "far from any end cap" for line vertices
// With along at 1000 and this length, the shader's cap term is min(1000, 9000), clamped to 1, so
// nothing fades.
constexpr float kLongLine = 10000.0f;

// Adding half before the cast rounds to nearest: 0.5 becomes 128.
uint8_t ToByte(float v) {
    v = std::clamp(v, 0.0f, 1.0f);
    return static_cast<uint8_t>(v * 255.0f + 0.5f);
}

// Alpha is clamped before it multiplies, so an alpha above 1 cannot brighten the colour. Red 1 at
// alpha 0.5 gives 128, 0, 0, 128.
void Premultiply(Color c, uint8_t out[4]) {
    const float a = std::clamp(c.a, 0.0f, 1.0f);
    out[0] = ToByte(c.r * a);
    out[1] = ToByte(c.g * a);
    out[2] = ToByte(c.b * a);
    out[3] = ToByte(a);
}

// Fills four vertices in the order top left, top right, bottom left, bottom right, which the index
// buffer expects. The mode stays 0, the shader's textured branch.
void SetTextured(Renderer::Vertex* q, float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                 const uint8_t color[4]) {
    const float xs[4] = {x0, x1, x0, x1}, ys[4] = {y0, y0, y1, y1};
    const float us[4] = {u0, u1, u0, u1}, vs[4] = {v0, v0, v1, v1};
    for (int i = 0; i < 4; ++i) {
        Renderer::Vertex& v = q[i];
        v = {};
        v.x = xs[i];
        v.y = ys[i];
        v.u = us[i];
        v.v = vs[i];
        for (int k = 0; k < 4; ++k) v.color[k] = color[k];
    }
}

// along is the distance from an end cap and across the signed distance from the centre line, both
// in pixels. The shader interpolates them, so each corner must carry values that match its
// position.
void SetLineVertex(Renderer::Vertex& v, Vec2 p, float along, float across, float length, float halfWidth,
                   const uint8_t color[4]) {
    v = {};
    v.x = p.x;
    v.y = p.y;
    for (int k = 0; k < 4; ++k) v.color[k] = color[k];
    v.lx = along;
    v.ly = across;
    v.mode = 2;
    v.sx = length;
    v.sy = halfWidth;
}

Vec2 Add(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
Vec2 Sub(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
Vec2 Mul(Vec2 a, float s) { return {a.x * s, a.y * s}; }
float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
float Length(Vec2 a) { return std::sqrt(Dot(a, a)); }

// Returns 0 on failure, with the driver's log in *error; otherwise the caller owns the shader.
GLuint Compile(GLenum type, const char* source, std::string* error) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        if (error) *error = std::string("shader does not compile: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

Renderer::Renderer() = default;

// Needs the context current, unless ForgetContext has already dropped the handles.
Renderer::~Renderer() { Release(); }

bool Renderer::Init(std::string* error) {
    // A repeated call does nothing, while a call after Release or ForgetContext builds everything
    // again.
    if (program_) return true;
    GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader, error);
    if (!vs) return false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    const char* names[5] = {"a_pos", "a_color", "a_border", "a_local", "a_shape"};
    // Locations take effect at link time, so they are bound first. Fixing them at 0 to 4 lets Draw
    // use those numbers directly.
    for (GLuint i = 0; i < 5; ++i) glBindAttribLocation(program, i, names[i]);
    glLinkProgram(program);
    // GL keeps attached shaders until the program goes, so deleting them here covers both the
    // success and the failure path.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        if (error) *error = std::string("shaders do not link: ") + log;
        glDeleteProgram(program);
        return false;
    }
    program_ = program;
    for (int i = 0; i < 5; ++i) attribs_[i] = i;
    scaleLoc_ = glGetUniformLocation(program_, "u_scale");
    textureLoc_ = glGetUniformLocation(program_, "u_texture");

    // Every batch reuses these indices from the start, because Draw moves the attribute pointers
    // instead. Quad 1 gets 4, 5, 6, 6, 5, 7, and the last quad ends at 65531, within 16 bits.
    std::vector<uint16_t> indices(static_cast<size_t>(kMaxQuads) * 6);
    for (uint32_t q = 0; q < kMaxQuads; ++q) {
        const auto b = static_cast<uint16_t>(q * 4);
        const uint16_t quad[6] = {b, static_cast<uint16_t>(b + 1), static_cast<uint16_t>(b + 2),
                                  static_cast<uint16_t>(b + 2), static_cast<uint16_t>(b + 1), static_cast<uint16_t>(b + 3)};
        std::copy(quad, quad + 6, indices.begin() + static_cast<std::ptrdiff_t>(q) * 6);
    }
    glGenBuffers(1, &indexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)), indices.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &vertexBuffer_);
    return true;
}

void Renderer::Release() {
    for (Texture& t : textures_)
        if (t.gl) glDeleteTextures(1, &t.gl);
    if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
    if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
    if (program_) glDeleteProgram(program_);
    // Zeroes the handles just deleted, so a second Release makes no GL calls.
    ForgetContext();
}

// For a context that is already lost: it drops the names without deleting them, since in a new
// context the same numbers could belong to other objects.
void Renderer::ForgetContext() {
    textures_.clear();
    vertexBuffer_ = indexBuffer_ = program_ = 0;
}

void Renderer::Clear(Color c) {
    const float a = std::clamp(c.a, 0.0f, 1.0f);
    // glClear respects the scissor box, so it is switched off to reach the whole target.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(c.r * a, c.g * a, c.b * a, a);
    glClear(GL_COLOR_BUFFER_BIT);
}

// Returns the texture for a picture, uploading it when it is missing or out of date, and falls
// back to the white picture. The reference points into textures_, so a later call that grows the
// vector can invalidate it.
Renderer::Texture& Renderer::TextureFor(ImageId id) {
    if (id >= textures_.size()) {
        if (id >= ImageCount()) return TextureFor(0);  // an id the registry never gave out
        textures_.resize(static_cast<size_t>(id) + 1);
    }
    Texture& t = textures_[id];
    // The generation is read before the version. If a picture changes in between, checked keeps
    // the older number and the next call looks again.
    const uint64_t generation = ImageRegistryGeneration();
    if (t.checked != generation) {
        t.checked = generation;
        if (t.gl == 0 || ImageVersion(id) != t.version) Upload(t, id);
    }
    // The test on id ends the recursion when the white picture itself has no texture.
    if (t.gl == 0 && id != 0) return TextureFor(0);
    return t;
}

void Renderer::Upload(Texture& t, ImageId id) {
    // The snapshot keeps these pixels alive even if another thread replaces the picture during the
    // upload.
    const std::shared_ptr<const ImageData> pic = GetImage(id);
    if (!pic) return;
    const size_t n = pic->rgba.size();
    uploadScratch_.resize(n);
    const uint8_t* src = pic->rgba.data();
    uint8_t* dst = uploadScratch_.data();
    for (size_t i = 0; i < n; i += 4) {
        // Premultiplying before the upload keeps the colour of transparent texels from bleeding
        // into edges under linear filtering. With rounding, 200 at alpha 128 gives (25600 + 127) /
        // 255 = 100.
        const unsigned a = src[i + 3];
        dst[i + 0] = static_cast<uint8_t>((src[i + 0] * a + 127) / 255);
        dst[i + 1] = static_cast<uint8_t>((src[i + 1] * a + 127) / 255);
        dst[i + 2] = static_cast<uint8_t>((src[i + 2] * a + 127) / 255);
        dst[i + 3] = static_cast<uint8_t>(a);
    }
    if (!t.gl) glGenTextures(1, &t.gl);
    glBindTexture(GL_TEXTURE_2D, t.gl);
    // ES 2 samples textures whose sides are not powers of two only without mipmaps and with
    // clamped edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, pic->width, pic->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, uploadScratch_.data());
    t.version = pic->version;
    t.width = pic->width;
    t.height = pic->height;
}

// Texture 0 marks a quad that samples nothing, so it fits any batch, and a batch of such quads
// adopts the first real texture that follows. A box, a glyph and another box under one clip thus
// make a single batch. The returned pointer holds four vertices and is valid until the next
// AddQuad, which may move the array.
Renderer::Vertex* Renderer::AddQuad(uint32_t texture) {
    Batch* b = batches_.empty() ? nullptr : &batches_.back();
    if (!b || !(b->scissor == scissor_) || b->quads >= kMaxQuads || (texture != 0 && b->texture != 0 && b->texture != texture)) {
        batches_.push_back({texture, scissor_, static_cast<uint32_t>(vertices_.size()), 0});
        b = &batches_.back();
    } else if (b->texture == 0) {
        b->texture = texture;
    }
    ++b->quads;
    const size_t at = vertices_.size();
    vertices_.resize(at + 4);
    return &vertices_[at];
}

void Renderer::AddShape(RectF r, float radius, Color fill, float border, Color borderColor) {
    // Written as a negated test so that NaN sizes are rejected too.
    if (!(r.w > 0 && r.h > 0)) return;
    border = std::max(border, 0.0f);
    if (fill.a <= 0 && (border <= 0 || borderColor.a <= 0)) return;
    uint8_t fc[4], bc[4];
    Premultiply(fill, fc);
    Premultiply(border > 0 ? borderColor : fill, bc);
    const float hw = r.w * 0.5f, hh = r.h * 0.5f;
    const float cx = r.x + hw, cy = r.y + hh;
    // At most half the shorter side: a radius of 50 on a 40 x 20 box becomes 10, which gives round
    // ends.
    radius = std::clamp(radius, 0.0f, std::min(hw, hh));
    // One extra pixel on each side leaves room for the half pixel of smoothing outside the
    // outline.
    const float x0 = r.x - 1, y0 = r.y - 1, x1 = r.x + r.w + 1, y1 = r.y + r.h + 1;
    const float xs[4] = {x0, x1, x0, x1}, ys[4] = {y0, y0, y1, y1};
    Vertex* q = AddQuad(0);
    for (int i = 0; i < 4; ++i) {
        Vertex& v = q[i];
        v = {};
        v.x = xs[i];
        v.y = ys[i];
        for (int k = 0; k < 4; ++k) {
            v.color[k] = fc[k];
            v.border[k] = bc[k];
        }
        // Measured from the centre, so the shader can fold all four corners into one with abs().
        v.lx = xs[i] - cx;
        v.ly = ys[i] - cy;
        v.mode = 1;
        v.bw = border;
        v.sx = hw;
        v.sy = hh;
        v.sr = radius;
    }
}

void Renderer::AddImage(const DrawCommand& c) {
    const RectF r = c.rect;
    if (!(r.w > 0 && r.h > 0) || c.color.a <= 0) return;
    const Texture& t = TextureFor(c.image);
    const uint32_t tex = t.gl;
    const auto pw = static_cast<float>(t.width), ph = static_cast<float>(t.height);
    uint8_t color[4];
    Premultiply(c.color, color);

    if (c.mode == FillMode::Sliced && c.slice > 0) {
        // Corners keep the border's size (shrunk evenly when the rectangle is too small for two).
        const float bx = std::min(c.slice, r.w * 0.5f), by = std::min(c.slice, r.h * 0.5f);
        // The matching inset in texture coordinates, at most half the picture. A slice of 12 on a
        // picture 48 wide gives 0.25, so the columns split at 0, 0.25, 0.75 and 1.
        const float su = std::min(c.slice, pw * 0.5f) / pw, sv = std::min(c.slice, ph * 0.5f) / ph;
        const float xs[4] = {r.x, r.x + bx, r.x + r.w - bx, r.x + r.w};
        const float ys[4] = {r.y, r.y + by, r.y + r.h - by, r.y + r.h};
        const float us[4] = {0, su, 1 - su, 1}, vs[4] = {0, sv, 1 - sv, 1};
        for (int row = 0; row < 3; ++row) {
            // When two corners already fill the height, the middle row has no extent and is
            // skipped; columns work alike.
            if (ys[row + 1] <= ys[row]) continue;
            for (int col = 0; col < 3; ++col) {
                if (xs[col + 1] <= xs[col]) continue;
                SetTextured(AddQuad(tex), xs[col], ys[row], xs[col + 1], ys[row + 1], us[col], vs[row], us[col + 1],
                            vs[row + 1], color);
            }
        }
        return;
    }
    if (c.mode == FillMode::Tiled) {
        // Repeats as quads (no texture wrapping: WebGL 1 has none for odd sizes).
        float tw = c.slice > 0 ? c.slice : pw;
        // In tiled mode slice is the tile width, and the height follows the picture's proportions:
        // 32 on a 64 x 128 picture gives 32 x 64 tiles.
        float th = c.slice > 0 ? c.slice * ph / pw : ph;
        constexpr float kMaxTiles = 4096;
        const float tiles = std::ceil(r.w / tw) * std::ceil(r.h / th);
        // Bounds the number of quads by enlarging the tiles: 16384 of them would double both
        // sides, which leaves about 4096.
        if (tiles > kMaxTiles) {
            const float grow = std::sqrt(tiles / kMaxTiles);
            tw *= grow;
            th *= grow;
        }
        // The small slack keeps float rounding from adding a sliver of a row at the far edge.
        for (float y = r.y; y < r.y + r.h - 1e-3f; y += th) {
            const float y1 = std::min(y + th, r.y + r.h);
            // A cut tile shows only part of the picture: 10 pixels left of a 40 pixel tile gives
            // 0.25.
            const float v1 = (y1 - y) / th;
            for (float x = r.x; x < r.x + r.w - 1e-3f; x += tw) {
                const float x1 = std::min(x + tw, r.x + r.w);
                SetTextured(AddQuad(tex), x, y, x1, y1, 0, 0, (x1 - x) / tw, v1, color);
            }
        }
        return;
    }
    // Also reached in sliced mode when slice is not positive: the picture is stretched over the
    // whole rectangle.
    SetTextured(AddQuad(tex), r.x, r.y, r.x + r.w, r.y + r.h, 0, 0, 1, 1, color);
}

void Renderer::AddGlyphs(const DrawList& list, const DrawCommand& c) {
    const std::vector<GlyphQuad>& glyphs = list.glyphs();
    if (c.first >= glyphs.size()) return;
    const uint32_t tex = TextureFor(c.image).gl;
    // The sum is formed in size_t so that it cannot wrap, then cut to the glyphs the list really
    // holds.
    const size_t end = std::min<size_t>(glyphs.size(), static_cast<size_t>(c.first) + c.count);
    const float ox = c.origin.x, oy = c.origin.y;
    for (size_t i = c.first; i < end; ++i) {
        const GlyphQuad& g = glyphs[i];
        if (g.color.a <= 0) continue;
        uint8_t color[4];
        Premultiply(g.color, color);
        // Glyph quads are stored relative to the command's origin, so it is added here.
        SetTextured(AddQuad(tex), ox + g.x0, oy + g.y0, ox + g.x1, oy + g.y1, g.u0, g.v0, g.u1, g.v1, color);
    }
}

// Draws the stroke as one quad per segment, plus a filler triangle at corners too sharp for a
// miter. At a miter both segments end on the same two points, so a translucent stroke is not
// blended twice there. The stroke width travels in c.border.
void Renderer::AddPolyline(const DrawList& list, const DrawCommand& c) {
    const float width = c.border;
    if (!(width > 0) || c.color.a <= 0) return;
    const std::vector<Vec2>& all = list.points();
    if (c.first >= all.size()) return;
    const size_t end = std::min<size_t>(all.size(), static_cast<size_t>(c.first) + c.count);
    std::vector<Vec2>& p = pathScratch_;
    p.clear();
    for (size_t i = c.first; i < end; ++i) {
        const Vec2 v = all[i];
        if (!std::isfinite(v.x) || !std::isfinite(v.y)) continue;
        // Points closer than a thousandth of a pixel are dropped, because direction() divides by
        // the distance between neighbours.
        if (p.empty() || Length(Sub(v, p.back())) > 1e-3f) p.push_back(v);
    }
    // A path that ends where it starts is closed: its ends are joined, not capped.
    const bool closed = p.size() >= 4 && Length(Sub(p.front(), p.back())) < 0.5f;
    // The repeated point goes, and the modulo in direction() leads from the last point back to the
    // first. A triangle given as A, B, C, A keeps three points and gets three segments.
    if (closed) p.pop_back();
    if (p.size() < 2) return;

    uint8_t color[4];
    Premultiply(c.color, color);
    const float hw = width * 0.5f;
    const float e = hw + 1.0f;  // geometry reaches one pixel past the stroke for smoothing
    const size_t n = p.size();
    auto direction = [&](size_t i) {
        const Vec2 d = Sub(p[(i + 1) % n], p[i]);
        return Mul(d, 1.0f / Length(d));
    };
    // The corner at b between a segment along dIn and the next along dOut: where the first
    // ends and the second starts (the same points for a miter, apart for a bevel).
    auto join = [&](Vec2 b, Vec2 dIn, Vec2 dOut, Vec2* endL, Vec2* endR, Vec2* nextL, Vec2* nextR) {
        const Vec2 nIn{-dIn.y, dIn.x}, nOut{-dOut.y, dOut.x};
        const Vec2 m = Add(nIn, nOut);
        const float ml = Length(m);
        // Both normals have length 1, so their sum has length 2 cos(half the turn). A right-angled
        // corner gives ml = 1.414 and cosHalf = 0.707.
        const float cosHalf = ml * 0.5f;
        // The limit of 4 holds while cosHalf is at least 0.25, a turn of up to about 151 degrees.
        // The test on ml catches a full reversal, where the normals cancel out.
        if (ml > 1e-3f && cosHalf * kMiterLimit >= 1.0f) {
            // Dividing by ml makes m a unit vector, and dividing by cosHalf stretches it to the
            // corner: 1.414 e at a right angle.
            const Vec2 miter = Mul(m, e / (ml * cosHalf));
            *endL = *nextL = Add(b, miter);
            *endR = *nextR = Sub(b, miter);
            return;
        }
        // Too sharp for a miter: end square and fill the outer gap with a bevel.
        *endL = Add(b, Mul(nIn, e));
        *endR = Sub(b, Mul(nIn, e));
        *nextL = Add(b, Mul(nOut, e));
        *nextR = Sub(b, Mul(nOut, e));
        // If the path turns away from the left normal, the gap opens on the left side.
        const bool outerLeft = Dot(nIn, dOut) < 0;
        Vertex* q = AddQuad(0);
        SetLineVertex(q[0], b, kFarAlong, 0, kLongLine, hw, color);
        SetLineVertex(q[1], outerLeft ? *endL : *endR, kFarAlong, e, kLongLine, hw, color);
        SetLineVertex(q[2], outerLeft ? *nextL : *nextR, kFarAlong, e, kLongLine, hw, color);
        // Repeating the third corner makes the quad's second triangle empty, so only the bevel is
        // drawn.
        q[3] = q[2];
    };

    const size_t segments = closed ? n : n - 1;
    Vec2 startL, startR, closeL{}, closeR{};
    // The corner at p[0] is worked out once: its starting side opens the first segment, and its
    // ending side is kept in closeL and closeR for the last.
    if (closed) {
        join(p[0], direction(n - 1), direction(0), &closeL, &closeR, &startL, &startR);
    } else {
        const Vec2 d = direction(0);
        const Vec2 nrm{-d.y, d.x};
        // An open end reaches one pixel past the point, to give the cap room to fade.
        const Vec2 start = Sub(p[0], d);
        startL = Add(start, Mul(nrm, e));
        startR = Sub(start, Mul(nrm, e));
    }
    for (size_t i = 0; i < segments; ++i) {
        const bool first = !closed && i == 0, last = i + 1 == segments;
        const float len = Length(Sub(p[(i + 1) % n], p[i]));
        Vec2 endL, endR, nextL, nextR;
        if (last && closed) {
            endL = closeL;
            endR = closeR;
        } else if (last) {
            const Vec2 d = direction(i);
            const Vec2 nrm{-d.y, d.x};
            const Vec2 stop = Add(p[i + 1], d);
            endL = Add(stop, Mul(nrm, e));
            endR = Sub(stop, Mul(nrm, e));
        } else {
            join(p[i + 1], direction(i), direction(i + 1), &endL, &endR, &nextL, &nextR);
        }
        // Along the stroke: distance from an end cap, so the caps are smoothed too.
        float s0 = kFarAlong, s1 = kFarAlong, total = kLongLine;
        if (first && last) {
            // The quad is two pixels longer than the segment and starts at -0.5, so both end
            // points get coverage 0.5. With len 10 the values run from -0.5 to 11.5 and total is
            // 11; at the far point along is 10.5, which leaves 0.5.
            s0 = -0.5f, s1 = len + 1.5f, total = len + 1.0f;
        } else if (first) {
            // Only the start fades: total stays at kLongLine, so the joined end keeps full
            // coverage.
            s0 = -0.5f, s1 = len + 0.5f;
        } else if (last && !closed) {
            // Counted backwards from the path's end, so the same shader term fades the final cap.
            s0 = len + 0.5f, s1 = -0.5f;
        }
        Vertex* q = AddQuad(0);
        SetLineVertex(q[0], startL, s0, e, total, hw, color);
        SetLineVertex(q[1], startR, s0, -e, total, hw, color);
        SetLineVertex(q[2], endL, s1, e, total, hw, color);
        SetLineVertex(q[3], endR, s1, -e, total, hw, color);
        startL = nextL;
        startR = nextR;
    }
}

void Renderer::SetClip(int targetH) {
    clippedAway_ = false;
    if (clips_.empty()) {
        scissor_ = {};
        return;
    }
    const RectF r = clips_.back();
    // The edges are rounded rather than the width, so clips that share an edge meet without a gap
    // or an overlap.
    const auto x0 = static_cast<int>(std::lround(r.x)), y0 = static_cast<int>(std::lround(r.y));
    const auto x1 = static_cast<int>(std::lround(r.x + r.w)), y1 = static_cast<int>(std::lround(r.y + r.h));
    if (x1 <= x0 || y1 <= y0) {
        // An empty clip is flagged, and Draw then skips shapes until the clip changes.
        clippedAway_ = true;
        return;
    }
    // GL counts scissor rows from the bottom. In a target 100 high, a clip from y 10 to 30 becomes
    // y 70 with height 20.
    scissor_ = {true, x0, targetH - y1, x1 - x0, y1 - y0};
}

void Renderer::Draw(const DrawList& list, int w, int h) {
    // Zeroed ahead of the early return, so an empty list reports no draw calls.
    drawCalls_ = 0;
    quads_ = 0;
    if (list.empty() || !program_ || w <= 0 || h <= 0) return;
    vertices_.clear();
    batches_.clear();
    // Clips left open by an earlier list must not carry over into this one.
    clips_.clear();
    scissor_ = {};
    clippedAway_ = false;
    targetW_ = w;
    targetH_ = h;
    const RectF screen{0, 0, static_cast<float>(w), static_cast<float>(h)};

    for (const DrawCommand& c : list.commands()) {
        if (c.kind == DrawKind::PushClip) {
            // The stack stores each clip already intersected with its parent, so a pop restores
            // the outer one as it stands. 0..50 followed by 40..90 leaves 40..50, and clips that
            // do not meet leave a size of 0.
            const RectF outer = clips_.empty() ? screen : clips_.back();
            const float x0 = std::max(outer.x, c.rect.x), y0 = std::max(outer.y, c.rect.y);
            const float x1 = std::min(outer.x + outer.w, c.rect.x + c.rect.w);
            const float y1 = std::min(outer.y + outer.h, c.rect.y + c.rect.h);
            clips_.push_back({x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)});
            SetClip(h);
            continue;
        }
        if (c.kind == DrawKind::PopClip) {
            if (!clips_.empty()) clips_.pop_back();  // an unmatched pop is ignored
            SetClip(h);
            continue;
        }
        // Placed after the clip commands, so pushes and pops are still tracked while nothing is
        // visible.
        if (clippedAway_) continue;
        switch (c.kind) {
            case DrawKind::Rect: AddShape(c.rect, 0, c.color, 0, {}); break;
            case DrawKind::RoundRect: AddShape(c.rect, c.radius, c.color, c.border, c.borderColor); break;
            case DrawKind::Circle: AddShape(c.rect, c.rect.w * 0.5f, c.color, c.border, c.borderColor); break;
            case DrawKind::Image: AddImage(c); break;
            case DrawKind::Glyphs: AddGlyphs(list, c); break;
            case DrawKind::Polyline: AddPolyline(list, c); break;
            case DrawKind::PushClip:
            case DrawKind::PopClip: break;
        }
    }
    if (vertices_.empty()) return;

    // Stands in for batches that never took on a texture of their own.
    const GLuint white = TextureFor(0).gl;
    glViewport(0, 0, w, h);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    // The source is already multiplied by its alpha, hence GL_ONE.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_);
    // Scales pixels to GL's -1..1 range: with w = 200, x = 50 becomes 50 * 0.01 - 1 = -0.5. The
    // vertex shader flips y so that row 0 is at the top.
    glUniform2f(scaleLoc_, 2.0f / static_cast<float>(w), 2.0f / static_cast<float>(h));
    glUniform1i(textureLoc_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    for (int a : attribs_) glEnableVertexAttribArray(static_cast<GLuint>(a));

    GLuint bound = 0;
    // Starts in the off state, matching the glDisable above, so batches without a clip change
    // nothing.
    Scissor scissor;
    for (const Batch& b : batches_) {
        const GLuint tex = b.texture ? b.texture : white;
        if (tex != bound) {
            glBindTexture(GL_TEXTURE_2D, tex);
            bound = tex;
        }
        if (!(b.scissor == scissor)) {
            if (b.scissor.on) {
                glEnable(GL_SCISSOR_TEST);
                glScissor(b.scissor.x, b.scissor.y, b.scissor.w, b.scissor.h);
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
            scissor = b.scissor;
        }
        // ES 2 has no draw call with a base vertex, so the attribute pointers are moved to the
        // batch's first vertex. This keeps 16-bit indices sufficient however long the vertex array
        // grows.
        const auto base = static_cast<uintptr_t>(b.firstVertex) * sizeof(Vertex);
        constexpr auto stride = static_cast<GLsizei>(sizeof(Vertex));
        auto at = [&](size_t offset) { return reinterpret_cast<const void*>(base + offset); };
        glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, x)));
        // GL_TRUE maps the bytes 0..255 to 0..1 for the shader.
        glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(Vertex, color)));
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(Vertex, border)));
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, lx)));
        glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, sx)));
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.quads * 6), GL_UNSIGNED_SHORT, nullptr);
        ++drawCalls_;
        quads_ += static_cast<int>(b.quads);
    }
    glDisable(GL_SCISSOR_TEST);
}

RenderTarget::~RenderTarget() { Release(); }

bool RenderTarget::Create(int w, int h, std::string* error) {
    // The old target goes first, so after any failure the object is empty with size 0 x 0.
    Release();
    GLint maxTexture = 0, maxRenderbuffer = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxRenderbuffer);
    const int limit = std::min(maxTexture, maxRenderbuffer);
    if (w <= 0 || h <= 0 || w > limit || h > limit) {
        if (error) *error = "render target " + std::to_string(w) + " x " + std::to_string(h) + " is outside 1.." + std::to_string(limit);
        return false;
    }
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Null data allocates the storage without filling it; the caller clears before drawing.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // Unbound before the status is judged, so both outcomes leave framebuffer 0 bound.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        if (error) *error = "render target is incomplete (status " + std::to_string(status) + ")";
        Release();
        return false;
    }
    width_ = w;
    height_ = h;
    return true;
}

void RenderTarget::Release() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (texture_) glDeleteTextures(1, &texture_);
    framebuffer_ = texture_ = 0;
    width_ = height_ = 0;
}

// Leaves the viewport alone; Renderer::Draw sets it from the size it is given.
void RenderTarget::Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_); }

void RenderTarget::Unbind() { glBindFramebuffer(GL_FRAMEBUFFER, 0); }

// Gives an empty vector when no target exists. It leaves this framebuffer bound, so the caller has
// to Unbind afterwards.
std::vector<uint8_t> RenderTarget::ReadPixels() const {
    std::vector<uint8_t> pixels;
    if (!framebuffer_) return pixels;
    const size_t row = static_cast<size_t>(width_) * 4;
    std::vector<uint8_t> raw(row * static_cast<size_t>(height_));
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    pixels.resize(raw.size());
    // GL reads the bottom row first; the result is top row first, with straight alpha.
    for (int y = 0; y < height_; ++y) {
        // With a height of 3, output row 0 comes from GL's row 2.
        const uint8_t* src = raw.data() + row * static_cast<size_t>(height_ - 1 - y);
        uint8_t* dst = pixels.data() + row * static_cast<size_t>(y);
        for (size_t i = 0; i < row; i += 4) {
            const unsigned a = src[i + 3];
            // Opaque pixels need no change, and alpha 0 would divide by zero.
            if (a == 255 || a == 0) {
                dst[i + 0] = src[i + 0];
                dst[i + 1] = src[i + 1];
                dst[i + 2] = src[i + 2];
            } else {
                // Undoes the premultiplication with rounding: 64 at alpha 128 gives (16320 + 64) /
                // 128 = 128. A colour byte larger than its alpha would pass 255, hence the min.
                for (int k = 0; k < 3; ++k) dst[i + k] = static_cast<uint8_t>(std::min(255u, (src[i + k] * 255u + a / 2) / a));
            }
            dst[i + 3] = static_cast<uint8_t>(a);
        }
    }
    return pixels;
}

}  // namespace platform
