#include "ZorlinCore/Layout/LayoutElement.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Layout/FreeLayout.h"
#include "ZorlinCore/Layout/TableCellAttribute.h"

namespace Zorlin {

LayoutElement::LayoutElement()
    : m_algorithm(std::make_unique<LayoutAlgorithms::FreeLayout>())
{
}

LayoutElement::~LayoutElement() = default;

float LayoutElement::GetRequestedWidth() const
{
    return m_algorithm ? m_algorithm->GetRequestedWidth(this) : FillWidth;
}

float LayoutElement::GetPreferredWidth() const
{
    return m_algorithm ? m_algorithm->GetPreferredWidth(this) : 0;
}

float LayoutElement::GetPreferredHeight(float width) const
{
    return m_algorithm ? m_algorithm->GetPreferredHeight(this, width) : 0;
}

void LayoutElement::Layout()
{
    if (m_algorithm)
        m_algorithm->Layout(this);
}

void LayoutElement::AddAttribute(std::unique_ptr<Attribute> attribute)
{
    if (!attribute)
        throw InvalidArgumentException("attr is null");
    m_attributes.push_back(std::move(attribute));
}

LayoutAlgorithms::TableCellAttribute* LayoutElement::FindTableCellAttribute() const
{
    for (const auto& attribute : m_attributes) {
        if (auto* cell = dynamic_cast<LayoutAlgorithms::TableCellAttribute*>(attribute.get()))
            return cell;
    }
    return nullptr;
}

}
