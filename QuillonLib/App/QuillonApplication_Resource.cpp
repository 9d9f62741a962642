// The application's content, updates and help pages.

#include "QuillonLib/App/QuillonApplication.h"

#include "QuillonLib/App/Content/ContentPackage.h"
#include "QuillonLib/App/Content/ContentService.h"
#include "QuillonLib/App/Content/UserLibrary.h"
#include "QuillonLib/Base/Folders.h"
#include "QuillonLib/Base/InstalledResourceFiles.h"
#include "QuillonLib/Editor/FailureText.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinCore/Files/FileStream.h"
#include "ZorlinCore/Files/TemporaryDirectory.h"
#include "ZorlinCore/Threads/GuiThread.h"
#include "ZorlinCore/Threads/ProgressInfo.h"
#include "ZorlinCore/Threads/ThreadPool.h"

namespace Quillon {

using namespace Zorlin;

namespace {

constexpr StringRef ShippedSoundsKey = "EmbeddedSoundResource1";
constexpr StringRef DownloadPrefix = ".downloading-";

ContentPackage::Key getCipherKey(const Preferences& preferences)
{
    return ContentPackage::ParseKey(
        preferences.GetStartSettings().GetString(ContentPackage::KeySetting, ContentPackage::DefaultKeyText));
}

/// The folder or the nearest of its parents that exists, so that nothing is created that a failure would leave.
Path getNearestFolder(Path folder)
{
    while (!FileSystem::Exists(folder) && folder != folder.GetParent())
        folder = folder.GetParent();
    return folder;
}

/// Runs `fetch` on the thread pool, and gives what it finds, if anything, to the callback on the GUI thread.
template <typename Finding, typename Fetch>
void checkInBackground(Fetch fetch, std::function<void(const Finding&)> callback)
{
    ThreadPool::Spawn([fetch = std::move(fetch), callback = std::move(callback)]() mutable {
        std::optional<Finding> finding;
        try {
            finding = fetch();
        } catch (const std::exception& exception) {
            ZORLIN_LOG_EXCEPTION(exception);
        }
        // The callback may hold widgets, so even an unused one is released on the GUI thread.
        GuiThread::Post([finding = std::move(finding), callback = std::move(callback)] {
            if (finding)
                callback(*finding);
        });
    });
}

String getHelpAddress(StringRef host, StringRef pathOnHost, StringRef shippedPage)
{
    return host.IsEmpty() ? (GetGuideFolder() / shippedPage).ToString() : host + pathOnHost;
}

}

void QuillonApplication::InstallEmbeddedResource()
{
    try {
        if (!m_preferences.GetInstalledResourceKeys().Contains(ShippedSoundsKey) && UserLibrary::CopyShippedSounds())
            m_preferences.AddInstalledResourceKey(ShippedSoundsKey);
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
    } catch (...) {
        Logger::Error("Unknown Exception: Install Embedded Sound Resouces");
    }
}

void QuillonApplication::CheckDownloadResource(std::function<void(const ResourceList&)> onMissing)
{
    // The preferences have no lock, so the worker reads the keys from a copy.
    const auto copy = std::make_shared<Preferences>();
    copy->Settings = m_preferences.Settings;
    const auto findMissing = [this, copy] {
        const ResourceList missing = GetResourceList(copy->GetInstalledResourceKeys());
        return missing.IsEmpty() ? std::nullopt : std::optional(missing);
    };
    checkInBackground(findMissing, std::move(onMissing));
}

QuillonApplication::ResourceList QuillonApplication::GetResourceList(const List<String>& installedKeys) const
{
    ResourceList items = ContentService::FetchResourceList(m_params.ContentsHost);
    items.RemoveIf([&](const DownloadResourceInfo& item) { return installedKeys.Contains(item.Key); });
    return items;
}

DownloadResult QuillonApplication::DownloadResource(
    ProgressInfo& progress, const ResourceList& items, List<String>* failures)
{
    List<String> untold;
    List<String>& failed = failures ? *failures : untold;
    DownloadResult result = DownloadResult::Completed;
    try {
        for (int number = 0; const DownloadResourceInfo& item : items) {
            const String count = String::Format("[{}/{}]", ++number, items.Count());
            if (const auto outcome = downloadItem(item, count, progress, failed); outcome != DownloadResult::Completed)
                result = outcome;
            m_preferences.AddInstalledResourceKey(item.Key);
        }
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
        failed.Add(ExplainFailure(exception));
        return DownloadResult::Failed;
    }
    return result;
}

DownloadResult QuillonApplication::downloadItem(
    const DownloadResourceInfo& item, StringRef count, ProgressInfo& progress, List<String>& failures)
{
    if (progress.IsCanceled())
        return DownloadResult::Canceled;
    String failure = String::Format("「{}」からコンテンツをダウンロードできませんでした。", item.Url);
    try {
        // On the library's own disk, which must hold the installed files anyway, and removed after the install. Its
        // folder clears away what ended programs left beside it, but not what a killed install had set aside, which
        // goes back first.
        UserLibrary::RecoverInterruptedInstalls(m_preferences);
        const TemporaryDirectory folder(DownloadPrefix, getNearestFolder(GetDocumentsFolder()));
        const Path file = folder / "package";
        FileStream download(file, FileMode::Write);
        try {
            ContentService::Download(
                item.Url,
                [&](std::uint64_t received, std::uint64_t total) {
                    progress.SetMessage("コンテンツをダウンロード中... " + count);
                    progress.SetProgress(total == 0 ? 0 : static_cast<double>(received) / static_cast<double>(total));
                    return !progress.IsCanceled();
                },
                download);
        } catch (const Zorlin::SystemCallException&) {
            // The file could not be written, as on a full disk; the explanation of the error says what to do.
            throw;
        } catch (const std::exception&) {
            failure += "ネットワークの接続を確かめてから、もう一度お試しください。";
            throw;
        }
        failure = String::Format("ダウンロードしたコンテンツを「{}」にインストールできませんでした。",
            GetDocumentsFolder().ToNativeString());
        download.Close();
        FileStream package(file, FileMode::Read);
        if (InstallQlnaFile(package, progress, "コンテンツをインストール中... " + count, item.Key))
            return DownloadResult::Completed;
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
        // Content that stands, with its record missing, has a sentence of its own.
        const bool isInstalled = dynamic_cast<const UnrecordedContentException*>(&exception) != nullptr;
        if (!progress.IsCanceled())
            failures.Add(isInstalled ? String(exception.what()) : ExplainFailure(exception, {}, failure));
    }
    return progress.IsCanceled() ? DownloadResult::Canceled : DownloadResult::Failed;
}

bool QuillonApplication::InstallQlnaFile(Stream& package, ProgressInfo& progress, StringRef progressText, StringRef key)
{
    progress.SetMessage(progressText);
    progress.SetProgress(0);
    return UserLibrary::Unpack(
        *ContentPackage::Open(package, getCipherKey(m_preferences)), progress, key, m_preferences);
}

void QuillonApplication::CheckUpdate(std::function<void(const UpdateInfo&)> onNewer)
{
    const auto findNewer = [this] {
        const UpdateInfo update = GetUpdateInfo();
        const bool isNewer = !update.Url.IsEmpty() && update.VersionNumber > m_params.Version;
        return isNewer ? std::optional(update) : std::nullopt;
    };
    checkInBackground(findNewer, std::move(onNewer));
}

UpdateInfo QuillonApplication::GetUpdateInfo() const
{
    return ContentService::FetchUpdateInfo(m_params.ContentsHost);
}

String QuillonApplication::GetManualAddress() const
{
    return getHelpAddress(m_params.ContentsHost, "/sprevik/manual/", "manual.html");
}

String QuillonApplication::GetSupportAddress() const
{
    return getHelpAddress(m_params.ContentsHost, "/support/", "support.html");
}

}
