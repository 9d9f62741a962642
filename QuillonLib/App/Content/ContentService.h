#pragma once

#include "QuillonLib/App/ContentTypes.h"
#include "ZorlinCore/List.h"
#include "ZorlinCore/Net/HttpClient.h"

/// The requests to the content service. They block, and throw Zorlin::InvalidOperationException when a host cannot be
/// reached or refuses. An empty `host` stands for a service that offers nothing.
namespace Quillon::ContentService {

Zorlin::List<DownloadResourceInfo> FetchResourceList(Zorlin::StringRef host);

/// Also throws Zorlin::InvalidFormatException.
UpdateInfo FetchUpdateInfo(Zorlin::StringRef host);

/// Writes the body to `body` as it arrives. Also throws Zorlin::InvalidArgumentException, for a URL without a scheme, a
/// host or a path, and what the stream throws.
void Download(Zorlin::StringRef url, const Zorlin::HttpClient::ProgressCallback& onProgress, Zorlin::Stream& body);

}
