#pragma once

#include <QCoro/QCoroTask>

class QDialog;

/// Opens `dialog` (window-modal, without blocking) and ends with its result code:
/// QDialog::Rejected when it was dismissed or destroyed unanswered. The caller keeps the
/// dialog and deletes it.
QCoro::Task<int> awaitDialog(QDialog *dialog);
