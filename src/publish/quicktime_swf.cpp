/*
 * Keeps the QuickTime settings' defaults and their XML form. Writing and reading both go through
 * Fields, so one list decides the names and order of the attributes.
 */
#include "publish/quicktime_swf.h"

#include "core/xml_writer.h"
#include "publish/xml_fields.h"

namespace {

// The words stand in the order of the enum values, kQtAlphaNone and then kQtAlphaAuto; the
// controller words below follow their enum the same way.
const wchar_t* const kAlphaWords[] = {L"none", L"auto"};
const wchar_t* const kControllerWords[] = {L"none", L"standard"};

} // namespace

// Self is const when writing and mutable when reading. A setting added to the class is saved only
// once it is listed here, and renaming an attribute cuts it off from projects already saved.
template <class Self, class Io> void quicktime_swf::Fields(Self& s, Io& io)
{
    io.Int("swf_width", s.swf_width);
    io.Int("swf_height", s.swf_height);
    io.Int("width", s.width);
    io.Int("height", s.height);
    io.Word("alpha", s.alpha, Words(kAlphaWords));
    io.Word("controller", s.controller, Words(kControllerWords));
    io.Bool("match_movie_dimensions", s.match_movie_dimensions);
    io.Bool("paused_at_start", s.paused_at_start);
    io.Bool("loop", s.loop);
    io.Bool("flatten_movie", s.flatten_movie);
    io.Bool("export_uncompressed_video", s.export_uncompressed_video);
}

void quicktime_swf::Reset()
{
    swf_width = 300;
    swf_height = 200;
    width = 300;
    height = 200;
    alpha = kQtAlphaNone;
    controller = kQtControllerStandard;
    match_movie_dimensions = true;
    paused_at_start = false;
    loop = false;
    flatten_movie = true;
    export_uncompressed_video = false;
}

bool quicktime_swf::WriteXml(XmlWriter& writer) const
{
    writer << L"<quicktime_swf";
    XmlFieldWriter io(writer);
    Fields(*this, io);
    writer << L" />\n";
    return true;
}

bool quicktime_swf::ReadXml(const XmlElement& element)
{
    XmlFieldReader io(element);
    Fields(*this, io);
    return true;
}
