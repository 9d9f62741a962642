#pragma once

#include "ZorlinGUI/Native/DropInfo.h"
#include "ZorlinGUI/Native/Gtk/GtkRuntime.h"

/// The clipboard and drags both pass data as X selections, whose targets stand for our formats.
namespace Zorlin::GUI::Gtk::Selection {

using TargetList = Owned<GtkTargetList, gtk_target_list_unref>;

/// The targets under which the formats travel, each with its format as the "info" number. An unknown format is logged.
TargetList MakeTargets(const List<DataFormat>& formats);
TargetList MakeTargets(const List<Ptr<DropData>>& items);
DataFormat ToFormat(GdkAtom target);

/// Answers a request with the item of that format.
void Write(GtkSelectionData* selection, const List<Ptr<DropData>>& items, DataFormat format);
/// Fills in the content of `data`, whose format is set. It stays empty when the transfer failed.
void Read(const GtkSelectionData* selection, DropData& data);

GdkDragAction ToActions(DropEffects effects);
DropEffects ToEffects(GdkDragAction actions);

}
