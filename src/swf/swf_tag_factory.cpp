/*
 * Turns a numeric tag code into a new, caller-owned object of the matching class, through one
 * switch. The tag's length is handed on for codes 6, 8, 21 and 61; the other classes are built
 * without it. SwfTagIndex later picks its casts by TagCode alone, so the class chosen here and the
 * code it reports have to agree.
 */
#include "swf/swf_tag_factory.h"

#include "swf/bitmap_tags.h"
#include "swf/button_tags.h"
#include "swf/control_tags.h"
#include "swf/define_edit_text_tag.h"
#include "swf/define_morph_shape_tag.h"
#include "swf/define_shape_tag.h"
#include "swf/define_sprite_tag.h"
#include "swf/display_list_tags.h"
#include "swf/do_action_tag.h"
#include "swf/font_tags.h"
#include "swf/sound_tags.h"
#include "swf/text_tags.h"
#include "swf/video_tags.h"

std::unique_ptr<SwfTag> SwfCreateKnownTag(std::uint16_t code, std::uint32_t length)
{
    switch (code) {
    case 0: return std::make_unique<EndTag>();
    case 1: return std::make_unique<ShowFrameTag>();
    case 2: return std::make_unique<DefineShapeTag>();
    case 3: return std::make_unique<FreeCharacterTag>(1);
    case 4: return std::make_unique<PlaceObjectTag>();
    case 5: return std::make_unique<RemoveObjectTag>(1, 1);
    // The image data carries no length field of its own, so the object is told the tag's length
    // before it reads.
    case 6: return std::make_unique<DefineBitsTag>(length);
    case 7: return std::make_unique<DefineButtonTag>();
    case 8: return std::make_unique<JpegTablesTag>(length);
    case 9: return std::make_unique<SetBackgroundColorTag>(0, 0, 0);
    case 10: return std::make_unique<DefineFontTag>();
    case 11: return std::make_unique<DefineTextTag>();
    case 12: return std::make_unique<DoActionTag>();
    // SwfTagIndex::FindFontInfo casts a tag of code 13 straight to DefineFontInfoTag.
    case 13: return std::make_unique<DefineFontInfoTag>(1, L"Times New Roman", L"", 0);
    case 14: return std::make_unique<DefineSoundTag>();
    case 15: return std::make_unique<StartSoundTag>();
    case 17: return std::make_unique<DefineButtonSoundTag>();
    case 18: return std::make_unique<SoundStreamHeadTag>();
    case 19: return std::make_unique<SoundStreamBlockTag>();
    case 20: return std::make_unique<DefineBitsLosslessTag>(5);
    // This class takes its length through SetLength rather than its constructor, and that has to
    // happen before the object is handed out for reading.
    case 21: {
        auto jpeg = std::make_unique<DefineBitsJPEG2Tag>();
        jpeg->SetLength(length);
        return jpeg;
    }
    case 22: return std::make_unique<DefineShape2Tag>();
    case 23: return std::make_unique<DefineButtonCxformTag>();
    case 24: return std::make_unique<ProtectTag>();
    // SwfTagIndex::Build casts codes 4 and 26 alike to PlaceObjectTag to get the depth, so this
    // class must stay derived from it.
    case 26: return std::make_unique<PlaceObject2Tag>();
    // The same holds for codes 5 and 28, which are both cast to RemoveObjectTag.
    case 28: return std::make_unique<RemoveObject2Tag>(1);
    case 32: return std::make_unique<DefineShape3Tag>();
    case 33: return std::make_unique<DefineText2Tag>();
    case 34: return std::make_unique<DefineButton2Tag>();
    case 35: return std::make_unique<DefineBitsJPEG3Tag>();
    case 36: return std::make_unique<DefineBitsLossless2Tag>(5);
    case 37: return std::make_unique<DefineEditTextTag>();
    case 39: return std::make_unique<DefineSpriteTag>(1, 0);
    case 43: return std::make_unique<FrameLabelTag>();
    case 45: return std::make_unique<SoundStreamHead2Tag>();
    case 46: return std::make_unique<DefineMorphShapeTag>();
    case 48: return std::make_unique<DefineFont2Tag>();
    case 56: return std::make_unique<ExportAssetsTag>();
    case 57: return std::make_unique<ImportAssetsTag>();
    case 58: return std::make_unique<EnableDebuggerTag>();
    case 59: return std::make_unique<DoInitActionTag>();
    case 60: return std::make_unique<DefineVideoStreamTag>();
    case 61: return std::make_unique<VideoFrameTag>(length);
    case 62: return std::make_unique<DefineFontInfo2Tag>();
    case 64: return std::make_unique<EnableDebugger2Tag>();
    // Null means only that the code is not listed, as with 16 or 25; a failed allocation throws
    // instead.
    default: return nullptr;
    }
}
