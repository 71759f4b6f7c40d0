/*
 * Turns a widget's local geometry into one overlay draw command, and holds the rectangle tests
 * that go with it. Submit asks the derived class for a mesh through Build, moves its points to
 * screen pixels, tints them with the inherited alpha and attaches the clip of the panels above.
 * The mesh and point buffers are borrowed from UIModule, so they serve one Submit at a time.
 */
#include "platform/ui/Widget.h"

#include "platform/Runtime.h"
#include "platform/ui/UIModule.h"
#include "platform/ui/UIPanel.h"

TOYCLAW_REGISTER(Widget);

void Widget::Describe(Description<Widget>& d) {
    d.Field("width", &Widget::width);
    d.Field("height", &Widget::height);
    d.Field("pivot", &Widget::pivot);
    d.Field("depth", &Widget::depth);
    d.Field("color", &Widget::color);
    d.Field("raycastTarget", &Widget::raycastTarget);
    d.Field("sortingLayer", &Widget::sortingLayer);
}

void WidgetMesh::AddQuad(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Color c) {
    // Indices start at the vertices already present, so several quads can share one mesh: the
    // second quad's begin at 4.
    int base = static_cast<int>(vertices.size());
    // Positions grow upwards while uv y grows downwards, so the bottom corners take uvMax.y.
    vertices.push_back({{min.x, min.y}, {uvMin.x, uvMax.y}, c});
    vertices.push_back({{max.x, min.y}, {uvMax.x, uvMax.y}, c});
    vertices.push_back({{max.x, max.y}, {uvMax.x, uvMin.y}, c});
    vertices.push_back({{min.x, max.y}, {uvMin.x, uvMin.y}, c});
    for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(base + i);
}

// Walks from the parent to the top of the tree and multiplies as it goes: 0.5 on the widget under
// a panel of 0.5 gives 0.25.
float Widget::finalAlpha() const {
    float a = color.a;
    for (Transform* p = transform().parent(); p; p = p->parent()) {
        p->gameObject().ForEachComponent<Widget>([&](Widget* w) { a *= w->color.a; });
        p->gameObject().ForEachComponent<UIPanel>([&](UIPanel* panel) { a *= panel->alpha; });
    }
    // A panel on the widget's own object fades it too.
    gameObject().ForEachComponent<UIPanel>([&](UIPanel* panel) { a *= panel->alpha; });
    return a;
}

void Widget::ScreenCorners(Vec2 out[4]) const {
    Vec2 mn = localMin(), mx = localMax();
    const Transform& t = transform();
    out[0] = t.TransformPoint({mn.x, mn.y, 0}).xy();
    out[1] = t.TransformPoint({mx.x, mn.y, 0}).xy();
    out[2] = t.TransformPoint({mx.x, mx.y, 0}).xy();
    out[3] = t.TransformPoint({mn.x, mx.y, 0}).xy();
}

bool Widget::ContainsScreenPoint(Vec2 pixels) const {
    return UIGeometry::Contains(transform(), localMin(), localMax(), pixels);
}

void Widget::Awake() { runtime().Module<UIModule>(); }

void Widget::Submit(DrawList& list, const Camera&) {
    float a = finalAlpha();
    if (a <= 0) return;
    UIModule& ui = runtime().Module<UIModule>();
    WidgetMesh& mesh = ui.BorrowMesh();
    Build(mesh);
    // Tested before list.Add, so a widget without geometry leaves no empty command behind.
    if (mesh.vertices.empty()) return;
    // Has to come before drawRank_ is read below, or the command could carry an outdated order.
    ui.RefreshOrderOncePerFrame();
    DrawCommand& cmd = list.Add();
    cmd.pass = DrawPass::Overlay;
    cmd.layer = sortingLayer;
    cmd.order = sortingOrder + drawRank_;
    cmd.texture = mesh.texture;
    Color tint{color.r, color.g, color.b, a};
    std::vector<Vec3>& points = ui.BorrowPoints();
    for (auto& v : mesh.vertices) points.push_back(Vec3(v.position));
    transform().TransformPoints(points.data(), points.size());
    for (size_t i = 0; i < points.size(); ++i)
        cmd.vertices.push_back({points[i].xy(), mesh.vertices[i].uv, mesh.vertices[i].color * tint});
    cmd.indices.assign(mesh.indices.begin(), mesh.indices.end());
    float clip[4];
    if (UIGeometry::ClipRect(gameObject(), clip)) {
        // The draw list wants the clip from the top-left.
        float screenH = static_cast<float>(runtime().system().screenHeight());
        cmd.clip[0] = clip[0];
        // On a screen 1000 pixels tall, a clip with y 200 and height 300 has its top at 500, so it
        // starts 500 from the top.
        cmd.clip[1] = screenH - (clip[1] + clip[3]);
        // Panels that do not overlap give a negative size; it becomes a sliver just above zero.
        cmd.clip[2] = std::max(clip[2], 0.001f);
        cmd.clip[3] = std::max(clip[3], 0.001f);
    }
}

bool UIGeometry::Contains(const Transform& t, Vec2 mn, Vec2 mx, Vec2 pixels) {
    // The pixel is given the transform's own depth, so that it lies in the rectangle's plane
    // before it is taken back to local units.
    Vec3 local = t.InverseTransformPoint({pixels.x, pixels.y, t.position().z});
    return local.x >= mn.x && local.x <= mx.x && local.y >= mn.y && local.y <= mx.y;
}

// Each clipping panel counts as the upright box around its four transformed corners, so a rotated
// panel clips to that larger box. The result is where all the boxes overlap: x ranges 0..100 and
// 60..200 leave 60..100, a width of 40. The width or height comes out negative when they do not
// meet.
bool UIGeometry::ClipRect(const GameObject& object, float out[4]) {
    bool any = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (const Transform* p = &object.transform(); p; p = p->parent()) {
        p->gameObject().ForEachComponent<UIPanel>([&](UIPanel* panel) {
            if (!panel->clipping || !panel->enabled()) return;
            Vec2 mn = panel->clipOffset - panel->clipSize * 0.5f, mx = panel->clipOffset + panel->clipSize * 0.5f;
            Vec2 c[4] = {p->TransformPoint({mn.x, mn.y, 0}).xy(), p->TransformPoint({mx.x, mn.y, 0}).xy(),
                         p->TransformPoint({mx.x, mx.y, 0}).xy(), p->TransformPoint({mn.x, mx.y, 0}).xy()};
            float ax0 = c[0].x, ay0 = c[0].y, ax1 = c[0].x, ay1 = c[0].y;
            for (auto& v : c) {
                ax0 = std::min(ax0, v.x); ay0 = std::min(ay0, v.y);
                ax1 = std::max(ax1, v.x); ay1 = std::max(ay1, v.y);
            }
            // The first box is taken as it is; intersecting it with the zero start values would
            // cut it down wrongly.
            if (!any) {
                x0 = ax0; y0 = ay0; x1 = ax1; y1 = ay1;
                any = true;
            } else {
                x0 = std::max(x0, ax0); y0 = std::max(y0, ay0);
                x1 = std::min(x1, ax1); y1 = std::min(y1, ay1);
            }
        });
    }
    if (!any) return false;
    out[0] = x0; out[1] = y0; out[2] = x1 - x0; out[3] = y1 - y0;
    return true;
}
