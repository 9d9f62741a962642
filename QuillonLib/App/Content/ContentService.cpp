/*
 * Fetches two JSON documents, the package list and the update information, and streams a package
 * into a caller's stream, with one blocking GET for each call. A transport error or a status other
 * than StatusOk throws with a Japanese text that fits the request. An answer that arrives but has
 * the wrong JSON type counts as nothing on offer and gives an empty result. No state is kept
 * between calls.
 */
#include "QuillonLib/App/Content/ContentService.h"

#include "QuillonLib/App/Version.h"
#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinCore/Property/Value.h"

namespace Quillon::ContentService {

using namespace Zorlin;
using Property::Value;

namespace {

constexpr StringRef QM_Error_ConnectServer = "認証サーバーとの接続に失敗しました。";
constexpr StringRef QM_Error_FailedToConnectContentsServer = "コンテンツサーバーとの接続に失敗しました";
constexpr StringRef QM_Error_DonwloadContentsList = "コンテンツリストの取得に失敗しました";
constexpr StringRef QM_Error_UpdateInfo = "更新情報の取得に失敗しました";

// The transport error is tested first, because a status means something only once an answer has
// arrived. The number follows the text, as in "...: Status: 404".
void requireSuccess(const HttpResult& result, StringRef transportText, StringRef statusText)
{
    if (const int error = static_cast<int>(result.Error()); result.Error() != HttpError::Success)
        ZORLIN_THROW(InvalidOperationException(String::Format("{}: Error: {}", transportText, error)));
    if (result.StatusCode() != HttpResult::StatusOk)
        ZORLIN_THROW(InvalidOperationException(String::Format("{}: Status: {}", statusText, result.StatusCode())));
}

/// Null for an answer that is not JSON.
Value fetchJson(StringRef host, StringRef path, StringRef statusText)
{
    if (host.IsEmpty())
        return Value::Null;
    const auto result = HttpClient::Create(host)->Get(path);
    requireSuccess(*result, QM_Error_ConnectServer, statusText);
    // The parse result is dropped, since the callers test the type of the value instead.
    Property::ParseResult ignored;
    return Value::ParseJson(result->Body(), ignored);
}

// A missing member and one that is not a string both read as empty, so that a single malformed
// entry is skipped and does not fail the list.
String getText(const Value& element, StringRef name)
{
    const Value* member = element.FindMember(name);
    return member && member->IsString() ? member->AsString() : String();
}

}

List<DownloadResourceInfo> FetchResourceList(StringRef host)
{
    const Value list = fetchJson(host, "/sprevik/setup/resource.json", QM_Error_DonwloadContentsList);
    if (!list.IsArray())
        return {};
    List<DownloadResourceInfo> items;
    for (const Value& element : list.AsArray()) {
        DownloadResourceInfo item{getText(element, "key"), getText(element, "url")};
        if (!item.Key.IsEmpty() && !item.Url.IsEmpty())
            items.Add(std::move(item));
    }
    return items;
}

UpdateInfo FetchUpdateInfo(StringRef host)
{
    const Value update = fetchJson(host, "/sprevik/setup/update.json", QM_Error_UpdateInfo);
    if (!update.IsObject())
        return {};
    try {
        const String version = update.GetString("ver", "0.0.0.0");
        return {.VersionText = version, .VersionNumber = PackVersion(version), .Url = update.GetString("url", "")};
    } catch (const std::exception&) {
        ZORLIN_THROW(InvalidFormatException("Failed to parse version number"));
    }
}

void Download(StringRef url, const HttpClient::ProgressCallback& onProgress, Stream& body)
{
    constexpr StringRef AfterScheme = "://";
    const std::size_t schemeEnd = url.find(AfterScheme);
    const std::size_t pathStart = schemeEnd == url.npos ? url.npos : url.find('/', schemeEnd + AfterScheme.size());
    if (pathStart == url.npos)
        ZORLIN_THROW(InvalidArgumentException("Invalid host url"));

    const auto result = HttpClient::Create(url.substr(0, pathStart))->Get(url.substr(pathStart), onProgress, body);
    // The status is checked only after Get has returned, so what `body` holds counts as a package
    // only once this function returns without throwing.
    requireSuccess(*result, QM_Error_FailedToConnectContentsServer, QM_Error_DonwloadContentsList);
}

}
