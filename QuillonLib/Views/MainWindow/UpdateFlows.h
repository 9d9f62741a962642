#pragma once

#include "QuillonLib/App/ContentTypes.h"
#include "QuillonLib/Views/MainWindow/WindowFlow.h"

namespace Quillon {

/// Brings what the content service has to offer before the user: sound packages and newer versions.
class UpdateFlows : public WindowFlow {
public:
    explicit UpdateFlows(MainWindow& window)
        : WindowFlow(window)
    {
    }

    /// Both ask the service in the background. Missing content is offered unprompted, while a newer version only puts a
    /// button into the menu bar.
    void CheckDownloadResourceWithDialog();
    void CheckUpdate();

    /// Offers the download page of the newer version, if one is known.
    void ShowUpdateNotice();

private:
    void askDownloadResource(const Zorlin::List<DownloadResourceInfo>& items);
    void showUpdateIndicator();

    std::optional<UpdateInfo> m_latestUpdate;
};

}
