// What the keyframes of both generations share: appending what a factory
// made, the class-index bases of the four element groups, and writing the
// groups behind their class tags.
#pragma once

#include "fla/fla_class_tags.h"
#include "fla/fla_timeline.h"

#include <cstdint>
#include <functional>

template <class List, class T> T* FlaAppend(List& list, T* item)
{
    list.emplace_back(item);
    return item;
}

// The tag writers of one generation.
struct FlaElementTags {
    FlaSpriteTag& sprite;
    FlaTextTag& text;
    FlaButtonTag& button;
    FlaBitmapTag& bitmap;
};

// Counts the keyframe among the stream's leading empty keyframes when it
// has no elements, then writes every element: its class tag (the index
// base of its group), what the generation writes between tag and body
// (given whether it is the keyframe's last element), and its body.
std::uint32_t WriteKeyframeElements(FlaKeyframe& keyframe, FlaArchive& archive, const FlaElementTags& tags,
    const std::function<void(FlaArchive&, bool last)>& between);

// Refuses a layer whose "CPicFrame" references would not fit one byte.
void CheckFrameIndexes(const FlaLayer& layer);
