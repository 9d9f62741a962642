#pragma once

#include "QuillonLib/Capture/ExportBitrate.h"

namespace Quillon {

/// A way to encode the sound of a recording, with the bit rate that the user has chosen. Held by a shared_ptr.
class ExportAudioFormat : public Zorlin::GUI::TextItem {
public:
    using TextItem::TextItem;

    virtual const char* GetName() const = 0;
    /// Appends new items in ascending order.
    virtual void GetBitrates(ExportBitrateList& bitrates) const = 0;
    /// The format's media subtype, a GUID.
    virtual const char* GetSubtype() const = 0;
    virtual int GetDefaultBitrate() const = 0;

    Zorlin::Ptr<ExportBitrate> SelectedBitrate;
};

class ExportAudioFromat_AAC final : public ExportAudioFormat {
public:
    static constexpr const char* Name = "AAC";
    static constexpr int DefaultBitrate = 192'000;

    ExportAudioFromat_AAC();

    const char* GetName() const override { return Name; }
    void GetBitrates(ExportBitrateList& bitrates) const override;
    const char* GetSubtype() const override { return "{00001610-0000-0010-8000-00AA00389B71}"; }
    int GetDefaultBitrate() const override { return DefaultBitrate; }
};

}
