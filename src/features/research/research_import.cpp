/*
 * Leads the member through an import as one coroutine: a bottom sheet asks for a file or pasted
 * text, and the tapped row closes it with a choice string that start() receives as a QVariant.
 * Both branches fill a DraftImport and hand upload() to the editor as a change, so being busy and
 * loading the draft again stay the editor's work. They differ in where a refusal goes: to a notice
 * for a file, back to the prompt for pasted text. The editor is held by a QPointer, as it may
 * close while a question is open.
 */
#include "features/research/research_import.h"

#include "core/api_exception.h"
#include "data/member/research_author_repository.h"
#include "features/research/research_editor_screen.h"
#include "features/research/research_prompts.h"
#include "widgets/forms/file_chooser.h"
#include "widgets/forms/sheet_row.h"
#include "widgets/prompts/bottom_sheet.h"
#include "widgets/prompts/notice.h"

#include <QPointer>
#include <QVBoxLayout>

namespace research_import {

namespace {

// These strings are the sheet's answer and also the end of the rows' object names, so changing one
// renames "import:file" or "import:text" too.
const QString kFile = QStringLiteral("file");
const QString kText = QStringLiteral("text");

QWidget *choiceSheet()
{
    auto *sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("importSheet"));
    auto *layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 12);
    layout->setSpacing(0);
    const struct
    {
        QString icon, title, subtitle, choice;
    } rows[] = {
        { QStringLiteral("upload_file"), QStringLiteral("Import a document"),
            QStringLiteral("Word (.docx), Markdown or text"), kFile },
        { QStringLiteral("content_paste"), QStringLiteral("Paste text"),
            QStringLiteral("\"# Chapter\" and \"## Section\" headings"), kText },
    };
    for (const auto &row : rows) {
        auto *entry = new SheetRow(row.icon, row.title, row.subtitle);
        entry->setObjectName(QStringLiteral("import:") + row.choice);
        // `choice` is copied into the lambda because `rows` is a local that is gone by the time a
        // row is tapped.
        QObject::connect(entry, &QAbstractButton::clicked, entry,
            [entry, choice = row.choice] { BottomSheet::closeSheetOf(entry, choice); });
        layout->addWidget(entry);
    }
    return sheet;
}

/// Uploads `source` into draft `id`; ends with the notice to show.
QCoro::Task<QString> upload(ProviderContainer *container, qint64 id, DraftImport source)
{
    // `source` is a parameter by value, so the coroutine keeps its own import across the wait.
    const QString message
        = co_await container->read(researchAuthorRepositoryProvider).importContent(id, source);
    co_return message;
}

} // namespace

void start(ResearchEditorScreen &editor)
{
    ProviderContainer *container = &providers();
    QPointer<ResearchEditorScreen> self(&editor);
    actions::run(&editor,
        [container, self, id = editor.researchId()]() -> QCoro::Task<> {
            const QVariant choice = co_await BottomSheet::open(self, choiceSheet());
            // An invalid answer counts as a cancel.
            if (!self || !choice.isValid()) {
                co_return;
            }
            if (choice.toString() != kFile) {
                std::function<QCoro::Task<>(QString)> send
                    = [container, self, id](QString text) -> QCoro::Task<> {
                    DraftImport pasted;
                    pasted.text = text;
                    // apply() lets a refusal through to this task, where askAndSend() can see it;
                    // run() would turn it into a notice and the prompt would take the text as
                    // sent.
                    QCoro::Task<> importing = ResearchEditorScreen::apply(
                        self, [container, id, pasted]() { return upload(container, id, pasted); });
                    co_await std::move(importing);
                };
                // Closed while it uploads; a refusal asks again holding the pasted text.
                QCoro::Task<std::optional<QString>> asking
                    = research_prompts::askAndSend(self, research_prompts::pastedText(), send);
                co_await std::move(asking);
                co_return;
            }
            const QString path = co_await chooseLocalFile(self, QStringLiteral("Import a document"),
                QStringLiteral("Documents (*.docx *.md *.markdown *.txt)"),
                QStringLiteral("importFileChooser"));
            if (path.isEmpty() || !self) {
                co_return;
            }
            DraftImport document;
            document.filePath = path;
            // Only while the editor is there to show it.
            document.progress = [self](qint64 sent, qint64 total) {
                if (self) {
                    self->setUploadProgress(double(sent) / double(total));
                }
            };
            // run() is not waited for: this task ends here while the upload goes on, and a failed
            // upload is reported by the editor, not by the onError below.
            self->run([container, id, document]() { return upload(container, id, document); });
        },
        { .onError = [&editor](const QString &, const ApiException *api) {
            showNotice(&editor, formErrorText(api));
        } });
}

} // namespace research_import
