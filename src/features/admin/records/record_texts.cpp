/*
 * Joins fields of deleted records, contact messages and activity rows into single lines of text
 * with a shared separator.
 */
#include "features/admin/records/record_texts.h"

namespace record_texts {

namespace {

const QString kDot = QStringLiteral(" · ");

} // namespace

QString deletedLine(const DeletedRecordRow &row)
{
    return row.deletedBy.value_or(QStringLiteral("—")) + kDot + row.deletedAgo.value_or(QString());
}

QString senderLine(const ContactMessageRow &row)
{
    return row.name + kDot + row.email;
}

QString activityLine(const ActivityRow &row)
{
    QString line = row.actor;
    // The separator is added together with the entity, so a row without one gets no doubled dot.
    if (row.entity) {
        line += kDot + *row.entity;
    }
    return line + kDot + row.createdAgo.value_or(QString());
}

} // namespace record_texts
