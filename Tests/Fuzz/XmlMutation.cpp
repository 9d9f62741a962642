/*
 * Parses a text as XML, changes one attribute or element picked at random, and writes it back
 * unindented and without a declaration. A second random element serves as the source or the target
 * of copies and moves. Text that does not parse has its bytes mutated instead, as does now and
 * then text that does.
 */
#include "Tests/Fuzz/XmlMutation.h"

#include <pugixml.hpp>

#include <sstream>

namespace Fuzzing {

using namespace Zorlin;

namespace {

void changeAttribute(const pugi::xpath_node& place, pugi::xml_node other, Random& random)
{
    static const char* const values[] = {"", "0", "1", "-1", "2147483647", "-2147483648", "4294967295",
        "9223372036854775807", "1e38", "1e308", "nan", "inf", "indefinite", "..", "/"};
    pugi::xml_attribute attribute = place.attribute();
    // Each test is reached only when those before it fail: a half, a quarter, an eighth and an
    // eighth.
    if (OneIn(2, random))
        attribute.set_value(Pick(values, random));
    else if (OneIn(2, random))
        attribute.set_value(MutateBytes(attribute.value()).c_str());
    else if (OneIn(2, random))
        other.prepend_copy(attribute);
    else
        place.parent().remove_attribute(attribute);
}

void changeElement(pugi::xml_node element, pugi::xml_node other, Random& random)
{
    // The rising odds give each of the four changes a quarter: 1/4, then 3/4 × 1/3, then 1/2 ×
    // 1/2, and the rest.
    if (OneIn(4, random))
        element.parent().remove_child(element);
    else if (OneIn(3, random))
        element.set_name(String(other.name()).c_str());
    else if (OneIn(2, random))
        other.append_move(element);
    else
        element.parent().insert_copy_before(OneIn(2, random) ? element : other, element);
}

}

String MutateXml(StringRef text, Random& random)
{
    pugi::xml_document document;
    if (!document.load_buffer(text.data(), text.size()) || OneIn(10, random))
        return MutateBytes(text);

    // Never empty, since pugixml reports a document without an element as an error.
    const pugi::xpath_node_set elements = document.select_nodes("//*");
    const pugi::xpath_node_set attributes = document.select_nodes("//@*");
    const pugi::xml_node other = Pick(elements, random).node();
    if (!attributes.empty() && OneIn(2, random))
        changeAttribute(Pick(attributes, random), other, random);
    else
        changeElement(Pick(elements, random).node(), other, random);

    std::ostringstream changed;
    document.save(changed, "", pugi::format_raw | pugi::format_no_declaration);
    return changed.str();
}

}
