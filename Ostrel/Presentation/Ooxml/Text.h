#pragma once

#include "Ostrel/Presentation/Ooxml/Xml.h"

namespace Ostrel::Ooxml {

/// The paragraphs of a text body. Each but the last ends in "\r", and a soft break is "\v". None when it has no text.
Zorlin::List<Zorlin::String> ReadParagraphs(Node textBody);

}
