#include "ui/file_dialog.h"

#include <algorithm>
#include <cwctype>

#include "platform/toolbox/file_chooser.h"
#include "ui/file_types.h"

using namespace toolbox;

namespace {

std::vector<std::wstring> Split(const std::wstring& text)
{
    std::vector<std::wstring> parts;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(L';', start);
        if (end == std::wstring::npos)
            end = text.size();
        if (end > start)
            parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

FileFilterEntry EntryFor(uint32_t type)
{
    FileFilterEntry entry;
    entry.type = type;
    std::wstring filter;
    if (FileTypeFilter(type, filter))
        entry.extensions = Split(filter);
    return entry;
}

bool SameIgnoringCase(const std::wstring& a, const std::wstring& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) {
        return std::towlower(wint_t(x)) == std::towlower(wint_t(y));
    });
}

constexpr uint32_t kImageTypes[]
    = {Code("BMPf"), Code("GIFf"), Code("JPEG"), Code("PICT"), Code("PNGf"), Code("8BPS"), Code("TIFF"), Code("TPIC")};

} // namespace

void FileFilterList::Insert(FileFilter filter, int32_t position)
{
    size_t at = position < 0 ? 0 : std::min<size_t>(size_t(position), filters.size());
    filters.insert(filters.begin() + at, std::move(filter));
}

bool FileFilterList::AddAllFiles(int32_t position)
{
    FileFilter all;
    all.name = L"All Files";
    all.entries.push_back(FileFilterEntry{{L"*"}, kAnyFileType});
    Insert(std::move(all), position);
    return true;
}

bool FileFilterList::AddType(uint32_t type, const wchar_t* name, int32_t position)
{
    FileFilter filter;
    if (name)
        filter.name = name;
    else
        FileTypeName(type, filter.name);
    filter.entries.push_back(EntryFor(type));
    Insert(std::move(filter), position);
    return true;
}

bool FileFilterList::AddGroup(const std::wstring& name, int32_t count, const uint32_t* types, int32_t position)
{
    FileFilter filter;
    filter.name = name;
    for (int32_t i = 0; types && i < count; ++i)
        filter.entries.push_back(EntryFor(types[i]));
    Insert(std::move(filter), position);
    return true;
}

bool FileFilterList::AddTextTypes()
{
    AddType(Code("TEXT"), nullptr, kFilterAppend);
    return AddAllFiles(kFilterAppend);
}

bool FileFilterList::AddImageTypes()
{
    AddGroup(L"All Images", int32_t(std::size(kImageTypes)), kImageTypes, kFilterAppend);
    for (uint32_t type : kImageTypes)
        AddType(type, nullptr, kFilterAppend);
    return AddAllFiles(kFilterAppend);
}

void FileDialog::Init(int32_t new_kind)
{
    kind = new_kind;
    current_filter = 0;
    options = FileDialogOptions();
}

bool FileDialog::ShowItem(const std::filesystem::path& item, bool folder) const
{
    const auto& filters = options.filters.Filters();
    if (folder || filters.empty())
        return true;
    if (current_filter < 0 || size_t(current_filter) >= filters.size())
        return false;
    const FileFilter& filter = filters[size_t(current_filter)];
    // Files here carry no type code, so only the match-all type can match one.
    for (const FileFilterEntry& entry : filter.entries)
        if (entry.type == kAnyFileType)
            return true;
    std::wstring extension = item.extension().wstring();
    if (extension.empty())
        return false;
    extension.erase(0, 1);
    for (const FileFilterEntry& entry : filter.entries)
        for (const std::wstring& accepted : entry.extensions)
            if (SameIgnoringCase(accepted, extension))
                return true;
    return false;
}

void FileDialog::FormatChosen(int32_t index, std::wstring* name)
{
    const bool ours = index >= 0 && size_t(index) < options.filters.Size();
    current_filter = ours ? index : -1;
    // Only a pick outside the list's own filters puts the default extension
    // on the name; without one the name is left alone.
    if (kind != kSave || ours || !name || options.default_extension.empty())
        return;
    size_t dot = name->rfind(L'.');
    if (dot != std::wstring::npos)
        name->resize(dot);
    *name += L"." + options.default_extension;
}

bool FileDialog::Run(FileDialogResult& result, WindowRef parent, const FileDialogOptions* given)
{
    result.chosen = false;
    if (given)
        options = *given;
    current_filter = 0;
    FileChooserRequest request;
    request.kind = FileChooserKind(kind);
    request.parent = parent;
    request.title = options.window_title;
    request.action_label = options.action_label;
    request.cancel_label = options.cancel_label;
    request.message = options.message;
    request.save_name = options.save_name;
    // A name typed without an extension gets the default one, so that the
    // file shows among its kind when it is opened again.
    if (kind == kSave)
        request.default_suffix = options.default_extension;
    request.folder = options.start_folder;
    request.allow_multiple = options.allow_multiple;
    if (kind != kChooseFolder)
        for (const FileFilter& filter : options.filters.Filters())
            request.formats.push_back(filter.name);
    if (kind == kOpen)
        request.show = [this](const std::filesystem::path& item, bool folder) { return ShowItem(item, folder); };
    if (kind != kChooseFolder)
        request.format_chosen = [this](int32_t index, std::wstring* name) { FormatChosen(index, name); };

    FileChooserReply reply;
    if (GetFileChooser().Run(request, &reply) != noErr)
        return false;
    if (reply.items.empty())
        return false;
    result.filter_index = current_filter;
    result.count = 0;
    result.further.clear();
    bool every = true;
    for (std::filesystem::path item : reply.items) {
        if (kind == kSave && !item.empty()) {
            // A typed name is a name, never a way out of the chosen folder.
            std::filesystem::path name(reply.save_name);
            if (reply.save_name.empty() || name.has_parent_path() || name == "." || name == "..")
                item.clear();
            else
                item /= name;
        }
        if (item.empty()) {
            every = false;
            continue;
        }
        if (result.count == 0)
            result.first = item;
        else
            result.further.push_back(item);
        ++result.count;
        result.chosen = true;
    }
    return every;
}
