#pragma once

#include "data/changelog.h"
#include "host/dataset/dataset.h"
#include "wire/changepacket.h"

#include <QByteArray>
#include <QByteArrayView>

namespace data {

// The in-memory dataset of the screens: its content only ever arrives as a whole data packet and
// its changes only ever leave as a change packet (the delta of the change log).
class ClientDataSet : public host::DataSet
{
    Q_OBJECT

public:
    explicit ClientDataSet(QObject *parent = nullptr);

    // Replaces the whole content with a data packet, opening the dataset (a pending edit and the
    // change log are dropped); BeforeOpen, AfterOpen and AfterScroll run. A malformed packet, or
    // one whose columns do not fit the declared fields, throws wire::WireError and leaves the
    // previous content and state as they were. A dataset with no declared fields takes the
    // packet's fields.
    void loadPacket(QByteArrayView cbor);
    void setData(QByteArrayView cbor) { loadPacket(cbor); }
    // Adds the rows of a later part of a list answered in parts ({"rows": [...]} of the fields
    // the first part named, which loadPacket loaded) after the last row; the current record, a
    // pending edit and the change log stay. A malformed part throws wire::WireError and adds
    // nothing.
    void appendPart(QByteArrayView cbor, const wire::FieldList &partFields);
    // Opens (or empties) the dataset with no rows, from its declared fields.
    void createDataSet();

    // Records inserted, changed or deleted since the last merge.
    int changeCount() const { return m_log.count(); }
    // The change packet of the log (wire/changepacket.h), over the stored fields.
    wire::ChangePacket changes() const;
    QByteArray delta() const;
    // Accepts every logged change locally, leaving an empty log.
    void mergeChangeLog();
    bool logChanges() const { return m_logChanges; }
    void setLogChanges(bool logChanges) { m_logChanges = logChanges; }

protected:
    Content loadContent() override;
    void rowInserted(quint32 row) override;
    void rowUpdated(quint32 oldRow, quint32 newRow) override;
    void rowDeleted(quint32 row) override;
    void rowsReplaced() override;

private:
    QCborArray rowValues(quint32 row) const;

    ChangeLog m_log;
    bool m_logChanges = true;
};

} // namespace data
