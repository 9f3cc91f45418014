/*
 * Runs Dear ImGui over the game's frame and draws its output with GL. OverlayLayer::frame() starts
 * everything on first use, passes the input in, lets the caller's function make the ImGui calls,
 * and hands the resulting draw lists to draw(); redraw() sends the same lists again without
 * building them. GameOverlay and draw_debug_panel() only make ImGui calls, so they belong inside
 * that function. Layout stays in logical units, and draw() turns the clip rectangles into pixels.
 * The GL context must be current for starting, drawing and shutting down.
 */
#include "platform/sdl/overlay_layer.h"

#include <imgui.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/screen.h"
#include "platform/sdl/gl_util.h"
#include "platform/sdl/shaders.h"

namespace nl {

void draw_debug_panel(const DebugInfo& info) {
    ImGui::SetNextWindowPos(ImVec2(12, 12), ImGuiCond_Always);
    ImGui::SetNextWindowBgAlpha(0.6f);
    // NoInputs keeps the panel from being hovered, so the pointer passes through it to what lies
    // below.
    ImGui::Begin("frame", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                     ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoSavedSettings);
    ImGui::Text("%s", info.scene.c_str());
    ImGui::Text("%.1f ms  %d draws", static_cast<double>(info.frame_seconds) * 1000.0,
                info.draw_calls);
    ImGui::Text("%d meshes  %d sprites  %d ui quads", info.meshes, info.sprites, info.ui_quads);
    ImGui::Text("%zu objects  %zu glyphs", info.objects, info.glyphs);
    ImGui::End();
}

namespace {

// A rich-text label as ImGui shows it: the tags taken out, the first <size=N> as the text's
// height (ImGui has one font; bold is left to it).
struct Plain {
    std::string text;
    float size = 0.0f;
};
// Copies character by character and skips each "<...>", so "<size=40><b>Play</b></size>" gives
// "Play" and 40. A '<' with no '>' after it stays in the text, and without a size tag the size is
// 0, which sized_button() takes as the normal height.
Plain plain(std::string_view rich) {
    Plain out;
    for (std::size_t i = 0; i < rich.size();) {
        if (rich[i] == '<') {
            const std::size_t end = rich.find('>', i);
            if (end != std::string_view::npos) {
                const std::string_view tag = rich.substr(i + 1, end - i - 1);
                if (tag.starts_with("size=") && out.size == 0.0f)
                    out.size = static_cast<float>(std::atof(std::string(tag.substr(5)).c_str()));
                i = end + 1;
                continue;
            }
        }
        out.text += rich[i++];
    }
    return out;
}

// The font scale is the wanted height over the font's own: 39 on a 26-pixel font gives 1.5. It
// belongs to the current window, so it is put back to 1 for the widgets that follow. ImGui also
// identifies the button by its stripped text, so texts within one window should differ.
bool sized_button(std::string_view label, ImVec2 size) {
    const Plain p = plain(label);
    const float base = ImGui::GetFont()->FontSize;
    ImGui::SetWindowFontScale(p.size > 0.0f && base > 0.0f ? p.size / base : 1.0f);
    const bool clicked = ImGui::Button(p.text.c_str(), size);
    ImGui::SetWindowFontScale(1.0f);
    return clicked;
}

}  // namespace

// Begin's result is not needed: ImGui wants the matching End, made by the destructor, even when
// the window is not visible. NoBringToFrontOnFocus keeps this full-screen window from covering the
// others when it is clicked.
GameOverlay::GameOverlay() {
    ImGui::SetNextWindowPos(ImVec2(0, 0), ImGuiCond_Always);
    ImGui::SetNextWindowSize(ImVec2(kScreenWidth, kScreenHeight), ImGuiCond_Always);
    ImGui::SetNextWindowBgAlpha(0.0f);
    ImGui::Begin("game", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoBackground);
}

GameOverlay::~GameOverlay() {
    ImGui::End();
}

bool GameOverlay::button_at(std::string_view label, Rect r) {
    // The cursor is put back afterwards, so a button at a fixed place does not shift the ones laid
    // out in flow by button() and space(). The window sits at 0, 0, so window positions equal
    // screen positions.
    const ImVec2 keep = ImGui::GetCursorPos();
    ImGui::SetCursorPos(ImVec2(r.x, r.y));
    const bool clicked = sized_button(label, ImVec2(r.w, r.h));
    ImGui::SetCursorPos(keep);
    return clicked;
}

bool GameOverlay::button(std::string_view label, float height) {
    return sized_button(label, ImVec2(240.0f, height));
}

void GameOverlay::space(float height) {
    ImGui::Dummy(ImVec2(1.0f, height));
}

OverlayLayer::~OverlayLayer() {
    shutdown();
}

// The program is built before the ImGui context is made, so a set context_ means the program
// exists too. A failed build is remembered in failed_, or frame() would compile and log again
// every frame.
bool OverlayLayer::start() {
    if (failed_) return false;
    std::string error;
    program_ = gl::build_program(shaders::kOverlayVertex, shaders::kOverlayFragment, error);
    if (!program_) {
        std::fprintf(stderr, "overlay: %s\n", error.c_str());
        failed_ = true;
        return false;
    }
    screen_u_ = glGetUniformLocation(program_, "u_screen");
    texture_u_ = glGetUniformLocation(program_, "u_texture");

    IMGUI_CHECKVERSION();
    context_ = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing written into the working folder
    io.LogFilename = nullptr;
    io.BackendRendererName = "nerilune_gles3";
    // A promise that draw() applies each command's vertex offset; it lets one list hold more than
    // 65536 vertices with 16-bit indices.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    ImGui::StyleColorsDark();
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowRounding = 14.0f;
    style.FrameRounding = 10.0f;
    style.GrabRounding = 10.0f;
    style.FramePadding = ImVec2(12, 8);
    style.Colors[ImGuiCol_WindowBg] = ImVec4(0.06f, 0.08f, 0.2f, 0.82f);
    style.Colors[ImGuiCol_Button] = ImVec4(0.55f, 0.72f, 0.95f, 0.55f);
    style.Colors[ImGuiCol_ButtonHovered] = ImVec4(0.62f, 0.8f, 1.0f, 0.7f);
    style.Colors[ImGuiCol_ButtonActive] = ImVec4(0.45f, 0.6f, 0.9f, 0.9f);
    if (!font_path_.empty()) {
        ImFontConfig config;
        config.FontNo = font_index_;
        // No horizontal oversampling, which keeps the atlas small despite the many Japanese
        // glyphs.
        config.OversampleH = 1;
        io.Fonts->AddFontFromFileTTF(font_path_.c_str(), 26.0f, &config,
                                     io.Fonts->GetGlyphRangesJapanese());
    }
    // With no font path set the atlas is still empty here, and ImGui needs at least one font.
    if (io.Fonts->Fonts.empty()) io.Fonts->AddFontDefault();
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    glGenTextures(1, &font_texture_);
    glBindTexture(GL_TEXTURE_2D, font_texture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // The texture's name travels through ImGui as its texture id and comes back in each command's
    // TextureId, where draw() binds it. The upload has copied the pixels, so ImGui's own copy can
    // go.
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(font_texture_)));
    io.Fonts->ClearTexData();

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    // These locations must match the inputs of the overlay's vertex shader. Colours are four
    // bytes, normalized from 0..255 to 0..1.
    gl::set_layout(sizeof(ImDrawVert), {{0, 2, GL_FLOAT, false, offsetof(ImDrawVert, pos)},
                                        {1, 2, GL_FLOAT, false, offsetof(ImDrawVert, uv)},
                                        {2, 4, GL_UNSIGNED_BYTE, true, offsetof(ImDrawVert, col)}});
    glBindVertexArray(0);
    return true;
}

void OverlayLayer::shutdown() {
    if (context_) {
        ImGui::DestroyContext(context_);
        context_ = nullptr;
    }
    if (program_) glDeleteProgram(program_);
    if (font_texture_) glDeleteTextures(1, &font_texture_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
    // Zeroed names let the destructor run this again after an explicit call without effect, and a
    // later frame() can start afresh.
    program_ = font_texture_ = vao_ = vbo_ = ibo_ = 0;
}

void OverlayLayer::frame(const OverlayInput& in, float scale, int x, int y, int w, int h,
                         const std::function<void()>& build) {
    draw_calls_ = 0;
    if (!context_ && !start()) return;
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    // The pixel size goes back to logical units: 1080 x 1920 at scale 1.5 gives 720 x 1280. The
    // scale must not be zero. All input has to be set before NewFrame(), which reads it.
    io.DisplaySize = ImVec2(static_cast<float>(w) / scale, static_cast<float>(h) / scale);
    io.DisplayFramebufferScale = ImVec2(scale, scale);
    // ImGui requires a time step above zero, so a paused or first frame counts as 1/60 s.
    io.DeltaTime = in.dt > 0.0f ? in.dt : 1.0f / 60.0f;
    io.MousePos = ImVec2(in.pointer.x, in.pointer.y);
    io.MouseDown[0] = in.held;
    if (!in.typed.empty()) io.AddInputCharactersUTF8(in.typed.c_str());
    ImGui::NewFrame();
    build();
    ImGui::Render();
    wants_pointer_ = io.WantCaptureMouse;
    draw(scale, x, y, w, h);
}

void OverlayLayer::redraw(float scale, int x, int y, int w, int h) {
    // ImGui keeps the draw lists until the next NewFrame(), so they can be drawn again at another
    // scale. Before the first frame there is nothing to draw.
    if (!context_) return;
    ImGui::SetCurrentContext(context_);
    draw(scale, x, y, w, h);
}

// The viewport is not set here, so the caller must have it on the target rectangle. Blending is
// left on and face culling off.
void OverlayLayer::draw(float scale, int x, int y, int w, int h) {
    ImDrawData* data = ImGui::GetDrawData();
    if (!data || data->CmdListsCount == 0) return;
    glEnable(GL_BLEND);
    // Blending for premultiplied alpha: the fragment shader's colour must already be multiplied by
    // its alpha.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glEnable(GL_SCISSOR_TEST);
    glUseProgram(program_);
    glUniform2f(screen_u_, data->DisplaySize.x, data->DisplaySize.y);
    glUniform1i(texture_u_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    // The array buffer binding is not part of the vertex array's state, so it is bound again for
    // the uploads and for set_layout().
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    for (int n = 0; n < data->CmdListsCount; ++n) {
        const ImDrawList* list = data->CmdLists[n];
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(list->VtxBuffer.Size) *
                         static_cast<GLsizeiptr>(sizeof(ImDrawVert)),
                     list->VtxBuffer.Data, GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(list->IdxBuffer.Size) *
                         static_cast<GLsizeiptr>(sizeof(ImDrawIdx)),
                     list->IdxBuffer.Data, GL_STREAM_DRAW);
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            if (cmd.UserCallback) {
                // ImDrawCallback_ResetRenderState is a marker value and not a real function, so it
                // must not be called.
                if (cmd.UserCallback != ImDrawCallback_ResetRenderState)
                    cmd.UserCallback(list, &cmd);
                continue;
            }
            // ClipRect holds left, top, right and bottom with y downwards, while glScissor counts
            // y from the bottom, so top and bottom swap. At scale 0.5 and h 640, a clip of 10,
            // 100, 210, 300 gives x 5 to 105 and y 490 to 590.
            const ImVec4 c = cmd.ClipRect;
            const int x0 = static_cast<int>(c.x * scale);
            const int y0 = static_cast<int>(static_cast<float>(h) - c.w * scale);
            const int x1 = static_cast<int>(c.z * scale);
            const int y1 = static_cast<int>(static_cast<float>(h) - c.y * scale);
            // Empty clips and those wholly right of or below the area are dropped; a negative size
            // would be a GL error.
            if (x1 <= x0 || y1 <= y0 || x0 >= w || y1 <= 0) continue;
            glScissor(x + x0, y + y0, x1 - x0, y1 - y0);
            glBindTexture(GL_TEXTURE_2D,
                          static_cast<GLuint>(reinterpret_cast<std::uintptr_t>(cmd.TextureId)));
            // ES 3.0 has no base-vertex draws: the offset is applied through the attribute
            // pointers instead.
            gl::set_layout(sizeof(ImDrawVert),
                           {{0, 2, GL_FLOAT, false,
                             offsetof(ImDrawVert, pos) + cmd.VtxOffset * sizeof(ImDrawVert)},
                            {1, 2, GL_FLOAT, false,
                             offsetof(ImDrawVert, uv) + cmd.VtxOffset * sizeof(ImDrawVert)},
                            {2, 4, GL_UNSIGNED_BYTE, true,
                             offsetof(ImDrawVert, col) + cmd.VtxOffset * sizeof(ImDrawVert)}});
            // ImDrawIdx may be configured as 16 or 32 bits, so the type follows its size.
            // IdxOffset counts indices and is turned into bytes.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount),
                           sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                           gl::offset_ptr(cmd.IdxOffset * sizeof(ImDrawIdx)));
            ++draw_calls_;
        }
    }
    // Left on, the last clip would also cut later draws and clears.
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

}  // namespace nl
