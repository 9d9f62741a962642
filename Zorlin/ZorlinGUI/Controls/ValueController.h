#pragma once

#include "ZorlinCore/Event.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Zorlin::GUI {

/// A second base of the controls that hold a value within a range. A complete change raises BeginValueChange,
/// ValueChanged and EndValueChange in this order; a drag raises ValueChanged at every step between the other two.
template <typename T>
class ValueController {
public:
    virtual ~ValueController() = default;

    Event<> BeginValueChange;
    Event<> ValueChanged;
    Event<> EndValueChange; ///< The value is committed.

    T GetValue() const { return m_value; }
    T GetMinimum() const { return m_minimum; }
    T GetMaximum() const { return m_maximum; }

    /// Limits the value to the range. Nothing happens when that leaves it as it is, or when it is not a number.
    void SetValue(T value)
    {
        if (!wouldChange(value))
            return;
        OnBeginValueChange();
        moveValue(value);
        OnEndValueChange();
    }

    void SetMinimum(T minimum)
    {
        if (minimum == m_minimum)
            return;
        m_minimum = minimum;
        SetValue(m_value);
        OnMinimumChanged();
    }

    void SetMaximum(T maximum)
    {
        if (maximum == m_maximum)
            return;
        m_maximum = maximum;
        SetValue(m_value);
        OnMaximumChanged();
    }

protected:
    /// The first three raise their event; an override calls the base to keep that.
    virtual void OnEndValueChange() { EndValueChange(); }
    virtual void OnValueChanged() { ValueChanged(); }
    virtual void OnBeginValueChange() { BeginValueChange(); }
    virtual void OnMaximumChanged() { }
    virtual void OnMinimumChanged() { }

    /// One step of a change whose begin and end the caller announces.
    void moveValue(T value)
    {
        if (!wouldChange(value))
            return;
        m_value = limit(value);
        OnValueChanged();
    }

private:
    /// The minimum wins where the two bounds have crossed.
    T limit(T value) const { return std::max(std::min(value, m_maximum), m_minimum); }
    bool wouldChange(T value) const { return !std::isnan(value) && limit(value) != m_value; }

    T m_value{};
    T m_minimum = std::numeric_limits<T>::lowest();
    T m_maximum = std::numeric_limits<T>::max();
};

}
