/*
 * Loads the built-in and the user's video templates off the GUI thread, and saves the user's back
 * together with what was written to the file meanwhile. Loading reads both files into raw arrays
 * on a pool thread; the templates themselves are made from them on the GUI thread, just before the
 * callback. LoadedVideoTemplates is a snapshot of the templates as loaded, and saving merges the
 * difference between it and the present list into the file's current content.
 */
#include "QuillonLib/Views/Dialogs/VideoTemplateFiles.h"

#include "QuillonLib/App/QuillonApplication.h"
#include "QuillonLib/Base/Folders.h"
#include "QuillonLib/Base/Preconditions.h"
#include "QuillonLib/Base/Preferences.h"
#include "QuillonLib/Editor/FailureText.h"
#include "QuillonLib/Style/MessageBox.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/Threads/GuiThread.h"
#include "ZorlinCore/Threads/ThreadPool.h"

#include <algorithm>
#include <future>

namespace Quillon {

using namespace Zorlin;
using Property::Value;

namespace {

constexpr StringRef ArrayKey = "templates";

Value readTemplateArray(const Path& file, StringRef fileKind)
{
    const Value document = Value::ParseToml(FileSystem::ReadAllBytes(file, FileSystem::MaxSettingsFileBytes));
    const String problem = fileKind + " is invalid format";
    if (!document.HasMember(ArrayKey))
        ZORLIN_THROW(InvalidArgumentException(problem + ": templates is not containted"));
    if (!document[ArrayKey].IsArray())
        ZORLIN_THROW(InvalidArgumentException(problem + ": templates is not Array"));
    return document[ArrayKey];
}

VideoTemplates makeTemplates(const Value& array)
{
    VideoTemplates templates;
    for (const Value& element : array.AsArray())
        templates.Add(MakePtr<VideoTemplate>(element));
    return templates;
}

/// An element as a template writes it, or else as it stands.
Value normalise(const Value& element)
{
    // An element that no template can be made of is kept unchanged, so that saving does not drop
    // it.
    try {
        return VideoTemplate(element).ToValue();
    } catch (const std::exception&) {
        return element;
    }
}

void deliver(const std::shared_future<VideoTemplateArrays>& arrays, const VideoTemplateLoader::Callback& onLoaded)
{
    VideoTemplates builtIn;
    VideoTemplates custom;
    try {
        // A failure on the pool thread is thrown again here by get, and so ends in the same error
        // box as a malformed template.
        builtIn = makeTemplates(arrays.get().BuiltIn);
        custom = makeTemplates(arrays.get().Custom);
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
        ShowErrorMessageBox(nullptr, String("テンプレートの読み込みに失敗しました。") + exception.what());
        return;
    }
    // Outside the try block, so that an exception from the callback is not reported as a failed
    // load.
    onLoaded(builtIn, custom);
}

}

VideoTemplateArrays LoadVideoTemplateFiles()
{
    if (!QuillonApplication::HasInstance())
        ThrowNotInitialized();

    VideoTemplateArrays arrays{
        readTemplateArray(GetAppSettingsFolder() / "video_template.toml", "Template file"), Value::CreateArray()};
    if (const Path file = GetCustomVideoTemplateFilePath(); FileSystem::IsFile(file))
        arrays.Custom = readTemplateArray(file, "Custom Template file");
    return arrays;
}

LoadedVideoTemplates::LoadedVideoTemplates(const VideoTemplates& templates)
{
    for (const auto& item : templates)
        m_loaded.emplace_back(item, item->ToValue());
}

// Example: [A, B] was loaded, the dialog turned A into A2, took out B and added D, and the file
// now holds [A, B, C]. The result is [A2, C, D].
Value LoadedVideoTemplates::Merge(const Value& stored, const VideoTemplates& templates) const
{
    // As this program writes each, so that one that it loaded is found again.
    std::vector<Value> merged;
    if (stored.IsArray()) {
        for (const Value& element : stored.AsArray())
            merged.push_back(normalise(element));
    }
    // A template that is still listed and unchanged needs nothing: if it has gone from the file,
    // it stays gone.
    for (const auto& [item, loaded] : m_loaded) {
        const auto place = std::ranges::find(merged, loaded);
        if (!templates.Contains(item)) {
            if (place != merged.end())
                merged.erase(place);
        } else if (Value now = item->ToValue(); now != loaded) {
            // One that another program took out meanwhile comes back as this one has made it.
            if (place != merged.end())
                *place = std::move(now);
            else
                merged.push_back(std::move(now));
        }
    }
    for (const auto& item : templates) {
        // Compared by pointer, so an added template counts as new even if its content equals that
        // of a loaded one.
        if (std::ranges::none_of(m_loaded, [&](const auto& each) { return each.first == item; }))
            merged.push_back(item->ToValue());
    }
    Value array = Value::CreateArray();
    for (Value& element : merged)
        array.Append(std::move(element));
    return array;
}

void SaveCustomVideoTemplates(const VideoTemplates& templates, const LoadedVideoTemplates& loaded)
{
    // Declared outside the try block because the error message needs it.
    Path file;
    try {
        file = GetCustomVideoTemplateFilePath();
        ChangeSharedSettingsFile(file, [&](const std::optional<Value>& current) {
            const Value stored = current ? (*current)[ArrayKey] : Value();
            return Value::CreateObject({{ArrayKey, loaded.Merge(stored, templates)}});
        });
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
        ShowErrorMessageBox(nullptr, ExplainFailure(exception, file, "カスタム画質設定の保存に失敗しました。"));
    }
}

void VideoTemplateLoader::Start(Callback onLoaded)
{
    // A new pointer at each start lets go of the callback of the one before, so an answer to that
    // finds its weak pointer expired and is dropped.
    m_onLoaded = std::make_shared<Callback>(std::move(onLoaded));
    ThreadPool::Spawn([receiver = std::weak_ptr(m_onLoaded)] {
        // The packaged task catches what the load throws and keeps it in the future, so that it
        // reaches the GUI thread.
        std::packaged_task load(LoadVideoTemplateFiles);
        load();
        GuiThread::Post([receiver, arrays = load.get_future().share()] {
            if (const auto callback = receiver.lock())
                deliver(arrays, *callback);
        });
    });
}

}
