#pragma once

#include "ZorlinCore/Files/Path.h"

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/uno/Reference.hxx>
#include <com/sun/star/uno/Sequence.hxx>

// Conversions between our values and those of UNO, the component model through which LibreOffice is driven.
namespace Ostrel::Office {

using css::uno::Any;
using css::uno::Reference;
using Properties = css::uno::Sequence<css::beans::PropertyValue>;

rtl::OUString ToUno(Zorlin::StringRef text);
Zorlin::String FromUno(const rtl::OUString& text);
Zorlin::String ToFileUrl(const Zorlin::Path& path);

template <typename T>
css::beans::PropertyValue MakeProperty(Zorlin::StringRef name, const T& value)
{
    if constexpr (Zorlin::TextLike<T>)
        return MakeProperty(name, ToUno(value));
    else
        return {ToUno(name), 0, Any(value), css::beans::PropertyState_DIRECT_VALUE};
}

Properties MakeProperties(std::initializer_list<css::beans::PropertyValue> properties);

/// Another interface of an object. Throws a UNO exception when it has none, or when there is no object.
template <typename Interface, typename Object>
Reference<Interface> As(const Object& object)
{
    return Reference<Interface>(object, css::uno::UNO_QUERY_THROW);
}

}
