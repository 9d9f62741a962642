#pragma once

#include "QuillonLib/Editor/Commands/EditCommand.h"

namespace Quillon {

/// Sets one value, and puts the old one back on undo.
///
/// A Property says which value. It has a type `Value`, `Get()` and `Set(value)`. It may also have `Reveal(editor)`,
/// which brings its place into view before a redo, and `AreEqual(a, b)` in place of the operator.
template <typename Property>
class ValueCommand final : public EditCommand {
public:
    using PropertyType = Property;
    using Value = typename Property::Value;

    ValueCommand(WeakEditor editor, Property property, Value value)
        : EditCommand(std::move(editor))
        , m_property(std::move(property))
        , m_old(m_property.Get())
        , m_new(std::move(value))
    {
    }

    static std::unique_ptr<ValueCommand> Create(WeakEditor editor, Property property, Value value)
    {
        return std::make_unique<ValueCommand>(std::move(editor), std::move(property), std::move(value));
    }

    bool IsValid() const override
    {
        if constexpr (requires { &Property::AreEqual; })
            return !Property::AreEqual(m_old, m_new);
        else
            return m_old != m_new;
    }

private:
    void perform() override { m_property.Set(m_new); }
    void undo() override { m_property.Set(m_old); }

    void redo() override
    {
        if constexpr (requires { &Property::Reveal; }) {
            if (const auto editor = lockEditor())
                m_property.Reveal(*editor);
        }
        perform();
    }

    const Property m_property;
    const Value m_old;
    const Value m_new;
};

}
