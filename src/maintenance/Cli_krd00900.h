#pragma once

#include "host/screens/closeaction.h"
#include "host/screens/tfrmpadrao.h"

#include <Qt>

namespace data {
class ClientDataSet;
}
namespace host {
class Field;
class TNetConnection;
} // namespace host

// The product-test maintenance screen (KRD00900), an MDI child of the host's main window. It owns
// the test list cdsTesteProd (filled by the filter dialog through frmTesteProd) and the two server
// connections every screen of the module calls through.
class TfrmTesteProd : public host::TfrmPadrao
{
    Q_OBJECT

public:
    explicit TfrmTesteProd(QWidget *parent = nullptr);
    ~TfrmTesteProd() override;

    // Maximized on a display exactly 480 pixels high, normal on any other.
    static Qt::WindowState windowStateFor(int displayHeight);
    // Applies that rule to the screen's window (its MDI child frame, or itself).
    void applyWindowState();
    // Shows the screen's window and brings it to the front.
    void bringToFront();

    void FormCreate() override;
    void FormActivate() override;
    void FormClose(host::CloseAction &action) override;
    QString cdsTesteProdIDDISPRENDGetText(host::Field &field, bool displayText);

    // Test data, reached by the module's dialogs through frmTesteProd.
    data::ClientDataSet *cdsTesteProd;
    data::ClientDataSet *cdsParamPzn;
    host::TNetConnection *netTesteProd;
    host::TNetConnection *netQualidFornec;

private:
    void criaListaTestes();
    static void conecta(host::TNetConnection &net);
    void defineMascaras();

    // Set at creation, cleared at the end of the first activation.
    bool boPrimeiraAtivacao = false;
};
