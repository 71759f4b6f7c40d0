#pragma once
// Base of everything drawn in the interface: a rectangle of `width` x `height` interface
// units around its pivot, a colour, and an alpha that children inherit (what is drawn is the
// own alpha times every widget's and panel's alpha above it). Widgets draw in the overlay
// pass, in screen pixels (bottom-left origin): their UIRoot maps units to pixels. Among
// widgets the draw order is: panel depth, then widget depth, then the order of the
// hierarchy; hit tests use the same order, top-most first.
#include <vector>

#include "platform/reflect/TypeRegistry.h"
#include "platform/render/Renderer.h"
#include "platform/tween/ColorTarget.h"

// Geometry a widget builds in its local units, before it is placed on screen.
struct WidgetMesh {
    TextureId texture = 0;
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    // uvMin is the image's top-left, as in DrawList::Quad.
    void AddQuad(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Color color = Color::White());
};

class Widget : public Renderer, public ColorTarget {
public:
    float width = 100, height = 100;
    Vec2 pivot{0.5f, 0.5f};  // from the bottom-left, 0..1
    int depth = 0;
    Color color = Color::White();
    // Catches touches with its own rectangle even without a UIBoxCollider.
    bool raycastTarget = false;

    static void Describe(Description<Widget>& d);

    float alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }
    Vec2 size() const { return {width, height}; }
    void SetSize(Vec2 s) { width = s.x; height = s.y; }
    // ColorTarget: colour and alpha tweens.
    Color GetColor() const override { return color; }
    void SetColor(Color c) override { color = c; }
    // Own alpha times the alphas of every widget and panel above.
    float finalAlpha() const;
    // The local rectangle, in units.
    Vec2 localMin() const { return {-pivot.x * width, -pivot.y * height}; }
    Vec2 localMax() const { return {(1 - pivot.x) * width, (1 - pivot.y) * height}; }
    // Corners on screen (bottom-left, bottom-right, top-right, top-left), in pixels.
    void ScreenCorners(Vec2 out[4]) const;
    bool ContainsScreenPoint(Vec2 pixels) const;
    // Place in the interface's draw order (higher draws later), as of the last refresh.
    int drawRank() const { return drawRank_; }

    void Awake() override;
    void Submit(DrawList& list, const Camera& camera) override;

protected:
    // Appends this widget's geometry; the base widget draws nothing (a sized container).
    virtual void Build(WidgetMesh& mesh) {}

private:
    friend class UIModule;
    int drawRank_ = 0;
};

// Screen-space helpers shared by widgets, colliders and panels.
namespace UIGeometry {
// Is the pixel inside the local rectangle [min, max] of a transform?
bool Contains(const Transform& t, Vec2 min, Vec2 max, Vec2 pixels);
// Clip rectangle in pixels (bottom-left origin: x, y, w, h) of the clipping panels above (and
// on) an object; false when none clips.
bool ClipRect(const GameObject& object, float out[4]);
}  // namespace UIGeometry
