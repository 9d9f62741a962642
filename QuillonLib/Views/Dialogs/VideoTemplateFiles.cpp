#include "QuillonLib/Views/Dialogs/VideoTemplateFiles.h"

#include "QuillonLib/App/QuillonApplication.h"
#include "QuillonLib/Base/Folders.h"
#include "QuillonLib/Base/Preconditions.h"
#include "QuillonLib/Editor/FailureText.h"
#include "QuillonLib/Style/MessageBox.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/Threads/GuiThread.h"
#include "ZorlinCore/Threads/ThreadPool.h"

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

void deliver(const std::shared_future<VideoTemplateArrays>& arrays, const VideoTemplateLoader::Callback& onLoaded)
{
    VideoTemplates builtIn;
    VideoTemplates custom;
    try {
        builtIn = makeTemplates(arrays.get().BuiltIn);
        custom = makeTemplates(arrays.get().Custom);
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
        ShowErrorMessageBox(nullptr, String("テンプレートの読み込みに失敗しました。") + exception.what());
        return;
    }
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

void SaveCustomVideoTemplates(const VideoTemplates& templates)
{
    Path file;
    try {
        file = GetCustomVideoTemplateFilePath();
        Value document = Value::CreateObject({{ArrayKey, Value::CreateArray()}});
        for (const auto& item : templates)
            document[ArrayKey].Append(item->ToValue());
        FileSystem::WriteAtomically(file, document.ToTomlString());
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
        ShowErrorMessageBox(nullptr, ExplainFailure(exception, file, "カスタム画質設定の保存に失敗しました。"));
    }
}

void VideoTemplateLoader::Start(Callback onLoaded)
{
    m_onLoaded = std::make_shared<Callback>(std::move(onLoaded));
    ThreadPool::Spawn([receiver = std::weak_ptr(m_onLoaded)] {
        std::packaged_task load(LoadVideoTemplateFiles);
        load();
        GuiThread::Post([receiver, arrays = load.get_future().share()] {
            if (const auto callback = receiver.lock())
                deliver(arrays, *callback);
        });
    });
}

}
