#pragma once
// The compass strip at the top of the screen: it scrolls with the player's heading and
// carries an icon for each tracked object, placed by that object's bearing.
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"

namespace engine {
class Image;
class RawImage;
class Sprite;
class Template;
class Text;
}  // namespace engine

namespace holvane {

class CompassElement;

class Compass : public engine::Behaviour {
    NL_CLASS(Compass, engine::Behaviour)
public:
    static inline engine::Ref<Compass> Instance;
    engine::Ref<engine::RawImage> compass;
    engine::Ref<engine::Transform> player;
    engine::Ref<engine::Text> compassText;
    std::shared_ptr<engine::Template> compassElementIcon;  // its first child carries the icon image
    std::vector<engine::Ref<CompassElement>> compassElements;

    void onCreate() override;
    void onFrame() override;

    void AddCompassElement(CompassElement* element);
    void RemoveCompassElement(CompassElement* element);
    engine::Vector2 GetElementPositionInCompass(const CompassElement& element) const;

private:
    bool reportedNoPlayer_ = false, reportedNoStrip_ = false;
};

class CompassElement : public engine::Behaviour {
    NL_CLASS(CompassElement, engine::Behaviour)
public:
    std::shared_ptr<engine::Sprite> icon;
    engine::Ref<engine::Image> image;  // the icon on the compass
    int id = 0;
    bool addOnStart = true;

    void onFirstFrame() override;
    void onDestroy() override;

    void Add();
    void Remove();
    engine::Vector2 GetVector2Pos() const;
};

}  // namespace holvane
