/*
 * Writes a table of keys onto one layer in order, each kept key becoming a keyframe with at most
 * one instance. A negative duration or one above 65535 stops the walk with false, and the
 * keyframes already appended stay on the layer.
 */
#include "animation/fx_layer_keys.h"

#include "animation/fx_limits.h"
#include "animation/text_fx.h"
#include "fla/fla_elements.h"
#include "fla/fla_timeline.h"
#include "fla/fla_value_records.h"

namespace fxlayer {

FxLayerKey Gap(std::int64_t frames)
{
    FxLayerKey key;
    key.frames = frames;
    key.empty = true;
    return key;
}

bool AddKeys(FlaLayer& layer, const std::vector<FxLayerKey>& keys)
{
    for (const FxLayerKey& key : keys) {
        if (key.frames <= 0)
            continue;
        // Ten frames are stored as 9. A given stored duration replaces that figure, but the key
        // still needs a positive frame count to get this far.
        const std::int64_t duration = key.stored_duration ? *key.stored_duration : key.frames - 1;
        if (duration < 0 || !fxlimits::Fits16(static_cast<std::uint64_t>(duration)))
            return false;
        FlaKeyframe* keyframe = layer.AddKeyframe();
        // A plain one-frame key is left with the new keyframe's default duration.
        if (key.stored_duration || key.frames > 1)
            keyframe->SetDuration(static_cast<std::uint16_t>(duration));
        if (key.tween) {
            keyframe->tween_option = 1;
            if (key.tween_kind)
                keyframe->SetTweenKind(key.tween_kind);
            if (key.ease)
                keyframe->SetEase(key.ease);
        }
        if (key.empty)
            continue;
        FlaInstance* instance = keyframe->AddInstance();
        instance->symbol_id = key.symbol;
        if (key.matrix) {
            instance->SetMatrix(text_fx::MakeFlaMatrix(key.x, key.y, key.scale_x, key.scale_y, 0, 0).release(), 1);
        } else {
            instance->SetX(key.x);
            instance->SetY(key.y);
        }
        // This tests for presence, not value, so an alpha of 0 is still written.
        if (key.alpha) {
            if (key.alpha_kind == FxLayerKey::Alpha::kPlain) {
                instance->SetAlpha(*key.alpha);
            } else {
                auto* transform = new FlaColorTransform;
                transform->SetAlpha(*key.alpha);
                instance->SetColorTransform(transform);
            }
        }
    }
    return true;
}

} // namespace fxlayer
