#pragma once

#include "models/admin/admin_records.h"

#include <QString>

/// What the record lists write under their titles.
namespace record_texts {

/// Who deleted it ("—" when unknown), " · ", and how long ago (nothing when unknown).
[[nodiscard]] QString deletedLine(const DeletedRecordRow &row);
/// The sender's name, " · ", and the address.
[[nodiscard]] QString senderLine(const ContactMessageRow &row);
/// The actor, the entity when there is one, and how long ago, joined by " · ".
[[nodiscard]] QString activityLine(const ActivityRow &row);

} // namespace record_texts
