#pragma once

#include <functional>

namespace data {
class ClientDataSet;
class ListStream;
} // namespace data
namespace host {
class TNetConnection;
}

// What the filter dialog loads: the connection the tests come over, the list they go into (its
// rows and the stream they arrive by), and the question asked before the list is replaced (a No
// aborts, leaving the list as it is). All of them outlive the dialog.
struct DestinoFiltro
{
    host::TNetConnection &net;
    data::ClientDataSet &cdsTeste;
    data::ListStream &lista;
    std::function<void()> confirmaRecarga;
};
