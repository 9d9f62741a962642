#include "Ostrel/Presentation/Ooxml/Text.h"

namespace Ostrel::Ooxml {

using namespace Zorlin;

// A line break within a run, literal or in the format's escape, is a soft break: only paragraphs end in "\r".
static String readRun(Node text)
{
    String run = text.text().get();
    for (const StringRef lineBreak : {"\r\n", "\r", "\n", "_x000D_", "_x000A_", "_x000B_"})
        run = run.Replace(lineBreak, "\v");
    return run;
}

// Runs, fields and formulas all keep their characters in "t" elements.
static void appendContent(String& paragraph, Node parent)
{
    for (const Node child : parent) {
        const StringRef name = LocalName(child);
        if (name == "t")
            paragraph += readRun(child);
        else if (name == "br")
            paragraph += '\v';
        else
            appendContent(paragraph, child);
    }
}

List<String> ReadParagraphs(Node textBody)
{
    List<String> paragraphs;
    bool hasText = false;
    for (const Node element : Children(textBody, "p")) {
        if (!paragraphs.IsEmpty())
            paragraphs.back() += '\r';
        appendContent(paragraphs.emplace_back(), element);
        hasText |= !paragraphs.back().IsEmpty();
    }
    return hasText ? paragraphs : List<String>();
}

}
