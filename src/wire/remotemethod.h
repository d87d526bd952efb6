#pragma once

#include "wire/fieldtype.h"

#include <QCborArray>
#include <QCborValue>
#include <QString>
#include <span>
#include <type_traits>
#include <utility>

namespace wire {

// What a remote method takes in one argument position.
struct RemoteArg
{
    enum class Kind
    {
        Text,    // CBOR text of at most maxLength characters
        Boolean, // CBOR true or false
        Days,    // a finite number in the common date range: a date as a day count
        Changes, // a change packet of the given fields, or null for no changes
        Integer, // a CBOR integer from 0 to maxLength
    };

    Kind kind = Kind::Text;
    const char *name = "";           // for messages
    int maxLength = 0;               // Text; the greatest value of an Integer
    FieldList (*fields)() = nullptr; // Changes
    bool required = false;           // Text: an empty text is refused
    bool optional = false;           // may be left out, with every argument after it
};

// The remote module a method belongs to (wire/modulenames.h names them).
enum class RemoteModuleId
{
    TesteProd,
    QualidFornec,
};

// What a successful call answers, as one CBOR item.
enum class RemoteResult
{
    Nothing,  // null
    Packet,   // a data packet (a streamed list arrives as its parts)
    Text,     // a text
    Integer,  // a whole number
    Integers, // an array of whole numbers
};

// One remote method: its module, its name as the client sends it, its arguments in order and
// its answer. The table of every method is wire/remotemethods.h.
struct RemoteMethod
{
    RemoteModuleId module;
    const char *name;
    std::span<const RemoteArg> args;
    RemoteResult result;

    // The arguments a call must give: those before the first optional one.
    constexpr std::size_t requiredCount() const
    {
        std::size_t count = 0;
        while (count < args.size() && !args[count].optional)
            ++count;
        return count;
    }
    QString methodName() const { return QString::fromLatin1(name); }
};

namespace detail {

// Whether a C++ value of type T is what an argument of the kind takes.
template <typename T> constexpr bool fits(RemoteArg::Kind kind)
{
    using V = std::remove_cvref_t<T>;
    switch (kind) {
    case RemoteArg::Kind::Text:
        return std::is_same_v<V, QString>;
    case RemoteArg::Kind::Boolean:
        return std::is_same_v<V, bool>;
    case RemoteArg::Kind::Days:
        return std::is_arithmetic_v<V> && !std::is_same_v<V, bool>;
    case RemoteArg::Kind::Integer:
        return std::is_integral_v<V> && !std::is_same_v<V, bool>;
    case RemoteArg::Kind::Changes:
        return std::is_same_v<V, QCborValue>;
    }
    return false;
}

template <const RemoteMethod &M, typename... A, std::size_t... I>
constexpr bool allFit(std::index_sequence<I...>)
{
    return (fits<A>(M.args[I].kind) && ...);
}

} // namespace detail

// The arguments of a call to M, checked against the table when it is compiled: their count and
// each one's C++ type against the kind the method takes there.
template <const RemoteMethod &M, typename... A> QCborArray remoteArgs(const A &...values)
{
    static_assert(sizeof...(A) <= M.args.size(), "more arguments than the remote method takes");
    static_assert(sizeof...(A) >= M.requiredCount(),
                  "fewer arguments than the remote method takes");
    static_assert(detail::allFit<M, A...>(std::index_sequence_for<A...>{}),
                  "an argument's type is not the kind the remote method takes there");
    return QCborArray{QCborValue(values)...};
}

} // namespace wire
