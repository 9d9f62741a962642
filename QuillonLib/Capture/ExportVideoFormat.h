#pragma once

#include "QuillonLib/Capture/ExportBitrate.h"

namespace Quillon {

/// A way to encode the picture of a recording, with the bit rate that the user has chosen. Held by a shared_ptr.
class ExportVideoFormat : public Zorlin::GUI::TextItem {
public:
    using TextItem::TextItem;

    virtual const char* GetName() const = 0;
    /// Appends new items in ascending order.
    virtual void GetBitrates(ExportBitrateList& bitrates) const = 0;
    /// The format's media subtype, a GUID.
    virtual const char* GetSubtype() const = 0;
    virtual int GetPassCount() const = 0;
    virtual int GetDefaultBitrate() const = 0;
    virtual bool SupportsAlpha() const { return false; }

    Zorlin::Ptr<ExportBitrate> SelectedBitrate;
};

class ExportVideoFromat_H264 final : public ExportVideoFormat {
public:
    static constexpr const char* Name = "H.264";
    static constexpr int DefaultBitrate = 6'000'000;

    ExportVideoFromat_H264();

    const char* GetName() const override { return Name; }
    void GetBitrates(ExportBitrateList& bitrates) const override;
    const char* GetSubtype() const override { return "{34363248-0000-0010-8000-00AA00389B71}"; }
    int GetPassCount() const override { return 1; }
    int GetDefaultBitrate() const override { return DefaultBitrate; }
};

}
