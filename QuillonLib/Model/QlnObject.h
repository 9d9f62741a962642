#pragma once

#include "ZorlinCore/Serialization/NotifyClient.h"
#include "ZorlinCore/Serialization/Serializable.h"

namespace Quillon {

/// Base of the objects of a project: stored in its file, and reporting their changes to its receiver.
///
/// They are always held by std::shared_ptr and belong to the GUI thread. Their fields are public for reading and for
/// building new objects; change one that has a setter through that setter, which announces a value that differs.
class QlnObject : public Zorlin::Serialization::Serializable,
                  public Zorlin::Serialization::DeserializeInitializable<std::shared_ptr<Zorlin::NotifyReceiver>>,
                  public Zorlin::NotifyClient {
public:
    static constexpr Zorlin::StringRef TypeName = "QlnObject";

    explicit QlnObject(std::shared_ptr<Zorlin::NotifyReceiver> receiver = nullptr)
        : NotifyClient(std::move(receiver))
    {
    }
    QlnObject(const QlnObject&) = delete;
    QlnObject& operator=(const QlnObject&) = delete;

    Zorlin::StringRef GetTypeName() const override { return TypeName; }
    void Initialize(std::shared_ptr<Zorlin::NotifyReceiver> receiver) override
    {
        SetNotifyReceiver(std::move(receiver));
    }

protected:
    /// Tells whether the value was new. Not-a-number always is.
    template <typename Field, typename Value>
    static bool assign(Field& field, const Value& value)
    {
        if (field == value)
            return false;
        field = value;
        return true;
    }

    static bool isIndexOf(const auto& list, std::int64_t index) { return index >= 0 && index < std::ssize(list); }
};

}
