/*
 * Lets a member report a manual payment: choose the method, describe the transaction, attach a
 * screenshot and send it. The page is built when the payment methods arrive, and the input lives
 * in members, so a page built again shows the same state. A choice redraws only the tiles or the
 * proof box. submit() checks the input and copies it for upload(), a coroutine that can outlast
 * the screen; it reloads the payment data first and touches the screen only if that still exists.
 */
#include "features/payments/submit_payment_screen.h"

#include "core/action_runner.h"
#include "core/api_exception.h"
#include "core/scaled_picture.h"
#include "data/member/payments_repository.h"
#include "features/payments/payment_refresh.h"
#include "features/payments/payment_ui.h"
#include "theme/icons.h"
#include "theme/theme_colors.h"
#include "widgets/async_value_view.h"
#include "widgets/media/network_image.h"
#include "widgets/pages/detail_column.h"
#include "widgets/pages/navigator.h"
#include "widgets/pages/scroll_column.h"
#include "widgets/prompts/notice.h"
#include "widgets/quib/quib_button.h"
#include "widgets/quib/quib_card.h"
#include "widgets/text/labels.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {

using C = ThemeColors;

constexpr int kPreviewHeight = 180;
constexpr int kQrHeight = 160;
// Shared by the QR picture and the proof preview.
constexpr int kCorner = 8;

/// A numbered step: a small filled circle with the number, then the title in bold.
QWidget *stepHeader(int number, const QString &title, QWidget *parent = nullptr)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    auto *badge = new QLabel(QString::number(number), row);
    badge->setObjectName(QStringLiteral("stepNumber"));
    badge->setAlignment(Qt::AlignCenter);
    // The style's radius of 12 is half of this side, which makes the square a circle; change both
    // together.
    badge->setFixedSize(24, 24);
    badge->setStyleSheet(QStringLiteral("QLabel#stepNumber { background-color: %1; color: %2;"
                                        " border-radius: 12px; font-size: 12px;"
                                        " font-weight: 700; }")
                             .arg(C::primary.name(), C::onPrimary.name()));
    layout->addWidget(badge);
    layout->addWidget(labels::bold(title, AppTheme::TextRole::titleSmall, row), 1);
    return row;
}

/// The account to pay to, as a fact the member can select and copy.
QWidget *payToRow(const QString &accountNumber, QWidget *parent)
{
    DetailColumn::Look look;
    look.nameWidth = 70;
    look.gap = 8;
    look.name = { 12, QFont::Normal, C::secondary };
    look.value = { 14, QFont::Bold, C::body };
    auto *facts = new DetailColumn(look, parent);
    facts->addRow(QStringLiteral("Pay to"), accountNumber)->setObjectName(QStringLiteral("payTo"));
    return facts;
}

/// A picture from the network at a fixed height and its own aspect ratio, never cropped: in a
/// narrower place it shrinks whole.
class WholePicture : public NetworkImage
{
public:
    WholePicture(const QString &url, int height, QWidget *parent)
        : NetworkImage(url, parent)
        , m_height(height)
    {
        setFixedHeight(height);
        // The size hint is the upper limit: the layout may make the picture narrower but does not
        // stretch it.
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        // The size hint changes from the square to the picture's own shape once it is loaded, so
        // the layout has to ask again.
        connect(this, &NetworkImage::stateChanged, this, [this] { updateGeometry(); });
    }

    [[nodiscard]] QSize sizeHint() const override
    {
        const QSize image = imageSize();
        if (image.isEmpty()) {
            return { m_height, m_height }; // a square placeholder until the picture is there
        }
        // A 300 by 400 picture at height 160 asks for 120 by 160. An extremely tall one could
        // round to a width of 0, so at least 1 is kept.
        return { qMax(1, qRound(qreal(image.width()) * m_height / image.height())), m_height };
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        const QSize image = imageSize();
        if (image.isEmpty()) {
            NetworkImage::paintEvent(event);
            return;
        }
        // If the layout gives only 60 by 160 to that 300 by 400 picture, it is drawn as 60 by 80
        // at the top left, and the rest of the widget stays empty.
        const QSize fitted = image.scaled(size(), Qt::KeepAspectRatio);
        const QPixmap pixmap
            = NetworkImageCache::instance().covering(url(), fitted, devicePixelRatioF());
        QPainter painter(this);
        paintRounded(painter, QRectF(QPointF(0, 0), fitted), pixmap, kCorner);
    }

private:
    [[nodiscard]] QSize imageSize() const
    {
        // An empty size stands for "not loaded"; sizeHint() and paintEvent() both choose their
        // placeholder branch by it.
        return state() == State::ready ? NetworkImageCache::instance().image(url()).size()
                                       : QSize();
    }

    int m_height;
};

/// A local picture scaled to fill its box and cropped, with rounded corners.
class CoverPicture : public QWidget
{
public:
    CoverPicture(const QString &path, int height, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_image(path)
    {
        setFixedHeight(height);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), kCorner, kCorner);
        painter.setClipPath(shape);
        // A picture that did not load leaves a plain rounded box of the same height, so the form
        // does not jump.
        if (m_image.isNull()) {
            painter.fillPath(shape, C::chip);
            return;
        }
        // Scaled until both sides cover the box, then centred so that the excess is cut evenly. A
        // 1200 by 900 picture in a box of 600 by 180 becomes 600 by 450 and starts at y = -135;
        // the clip path hides what sticks out.
        const QSize covered = m_image.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
        const QRect target((width() - covered.width()) / 2, (height() - covered.height()) / 2,
            covered.width(), covered.height());
        painter.drawImage(target, m_image);
    }

private:
    QImage m_image;
};

// The proof is read by people: wider screenshots are scaled down to this many pixels.
constexpr int kProofMaxWidth = 1600;

} // namespace

SubmitPaymentScreen::SubmitPaymentScreen(
    qint64 orderId, QString orderTitle, QString amountLabel, QWidget *parent)
    : QWidget(parent)
    , m_orderId(orderId)
    , m_title(std::move(orderTitle))
    , m_amountLabel(std::move(amountLabel))
{
    setObjectName(QStringLiteral("submitPaymentScreen"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The form does not exist until the methods have loaded, so the members that point into it are
    // tested before use elsewhere in this class.
    m_view = watchAsync(
        this, paymentMethodsProvider,
        [this](const std::vector<PaymentMethod> &methods, AsyncValueViewBase &view) {
            return build(methods, view);
        },
        refreshOf(paymentMethodsProvider));
    layout->addWidget(m_view);
}

SubmitPaymentScreen::~SubmitPaymentScreen() = default;

QString SubmitPaymentScreen::proofPath() const
{
    // Empty while no picture is attached.
    return m_proof ? m_proof->path() : QString();
}

QWidget *SubmitPaymentScreen::build(
    const std::vector<PaymentMethod> &methods, AsyncValueViewBase &view)
{
    // Kept as a copy because renderMethods() draws the tiles again on every new choice, long after
    // this call has returned.
    m_methods = methods;
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // 1. The order.
    auto *order = new QWidget;
    auto *orderColumn = new QVBoxLayout(order);
    orderColumn->setContentsMargins(0, 0, 0, 0);
    orderColumn->setSpacing(8);
    orderColumn->addWidget(stepHeader(1, QStringLiteral("Order"), order));
    QLabel *title = labels::bold(m_title, AppTheme::TextRole::bodyLarge, order);
    title->setObjectName(QStringLiteral("orderTitle"));
    orderColumn->addWidget(title);
    QLabel *due = labels::text(
        QStringLiteral("Amount due: ") + m_amountLabel, AppTheme::TextRole::bodyMedium, order);
    due->setObjectName(QStringLiteral("amountDue"));
    orderColumn->addWidget(due);
    column->addWidget(new QuibCard(order, 16, {}, false, content));

    // 2. The method used.
    column->addSpacing(20);
    auto *methodHeader = new QHBoxLayout;
    methodHeader->addWidget(stepHeader(2, QStringLiteral("Payment method"), content), 1);
    // The view may have no button to offer; the header then holds the step title alone.
    if (QWidget *refresh = view.makeRefreshButton(content)) {
        methodHeader->addWidget(refresh);
    }
    column->addLayout(methodHeader);
    column->addSpacing(10);
    auto *tilesBox = new QWidget(content);
    // Stays empty here and is filled by renderMethods() at the end, as m_proofBox is by
    // renderProof().
    m_tiles = new QVBoxLayout(tilesBox);
    m_tiles->setContentsMargins(0, 0, 0, 0);
    m_tiles->setSpacing(10);
    column->addWidget(tilesBox);

    // 3. The transaction.
    column->addSpacing(20);
    auto *details = new QWidget;
    auto *detailColumn = new QVBoxLayout(details);
    detailColumn->setContentsMargins(0, 0, 0, 0);
    detailColumn->setSpacing(0);
    detailColumn->addWidget(stepHeader(3, QStringLiteral("Transaction details"), details));
    detailColumn->addSpacing(14);
    QLabel *referenceCaption
        = payment_ui::caption(QStringLiteral("Transaction reference"), details);
    detailColumn->addWidget(referenceCaption);
    detailColumn->addSpacing(6);
    // Starts with what was typed before, and the handler below writes each edit back to
    // m_reference, so the text outlives this widget.
    auto *reference = new QLineEdit(m_reference, details);
    reference->setObjectName(QStringLiteral("reference"));
    reference->setPlaceholderText(QStringLiteral("e.g. mobile-money confirmation code"));
    reference->setAccessibleName(QStringLiteral("Transaction reference"));
    referenceCaption->setBuddy(reference);
    connect(reference, &QLineEdit::textChanged, this,
        [this](const QString &text) { m_reference = text; });
    detailColumn->addWidget(reference);
    detailColumn->addSpacing(14);
    QLabel *noteCaption = payment_ui::caption(QStringLiteral("Note (optional)"), details);
    detailColumn->addWidget(noteCaption);
    detailColumn->addSpacing(6);
    auto *note = new QPlainTextEdit(details);
    note->setObjectName(QStringLiteral("note"));
    // Set before the handler is connected, so restoring the note does not count as an edit.
    note->setPlainText(m_note);
    note->setPlaceholderText(QStringLiteral("Anything the reviewer should know"));
    note->setAccessibleName(QStringLiteral("Note (optional)"));
    // Tab moves on to the next control instead of typing a tab into the note.
    note->setTabChangesFocus(true);
    const int lineHeight = note->fontMetrics().lineSpacing();
    // Room for three lines plus the space around them: with a line spacing of 16 and a document
    // margin of 4 this is 48 + 18 + 8 = 74 pixels.
    note->setFixedHeight(3 * lineHeight + 2 * 9 + 2 * int(note->document()->documentMargin()));
    noteCaption->setBuddy(note);
    connect(
        note, &QPlainTextEdit::textChanged, this, [this, note] { m_note = note->toPlainText(); });
    detailColumn->addWidget(note);
    column->addWidget(new QuibCard(details, 16, {}, false, content));

    // 4. The proof.
    column->addSpacing(20);
    column->addWidget(stepHeader(4, QStringLiteral("Payment screenshot"), content));
    column->addSpacing(10);
    auto *proof = new QWidget;
    m_proofBox = new QVBoxLayout(proof);
    m_proofBox->setContentsMargins(0, 0, 0, 0);
    m_proofBox->setSpacing(12);
    column->addWidget(new QuibCard(proof, 16, {}, false, content));

    // 5 and 6: what went wrong, then the action.
    column->addSpacing(16);
    m_errorBox = payment_ui::errorBox(content);
    column->addWidget(m_errorBox);
    column->addSpacing(16);
    m_progress = new QProgressBar(content);
    m_progress->setObjectName(QStringLiteral("uploadProgress"));
    m_progress->setTextVisible(false);
    // Percent, the unit setProgress() works out.
    m_progress->setRange(0, 100);
    m_progress->setAccessibleName(QStringLiteral("Upload progress"));
    m_progress->hide();
    column->addWidget(m_progress);
    column->addSpacing(8);
    // Passing m_busy makes a page that is built during an upload start with a busy button; the
    // progress bar gets the same treatment below.
    m_submit = new QuibButton(
        QStringLiteral("Submit payment"), [this] { submit(); }, QuibVariant::primary, {}, m_busy,
        true, content);
    m_submit->setObjectName(QStringLiteral("submit"));
    column->addWidget(m_submit);

    // The boxes and the error label must exist by now. These calls bring back the chosen method,
    // the attached proof, the last error and the busy state from the members.
    renderMethods();
    renderProof();
    payment_ui::setShownText(m_errorBox, m_error);
    m_progress->setVisible(m_busy);
    return new ScrollColumn(content, 640);
}

void SubmitPaymentScreen::renderMethods()
{
    if (!m_tiles) {
        return;
    }
    // takeAt() hands over the layout item but not its widget, so the two are disposed of
    // separately. It returns null when the layout is empty, which ends the loop.
    while (QLayoutItem *item = m_tiles->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            // The tile just pressed is among these widgets and its handler is still running, so it
            // may only be deleted once control is back in the event loop.
            widget->deleteLater();
        }
        delete item;
    }
    QWidget *box = m_tiles->parentWidget();
    // With nothing to choose from, a card with a sentence takes the place of the tiles.
    if (m_methods.empty()) {
        QLabel *none = labels::text(QStringLiteral("No payment methods are available right now."),
            AppTheme::TextRole::bodyMedium);
        none->setObjectName(QStringLiteral("noMethods"));
        m_tiles->addWidget(new QuibCard(none, 16, {}, false, box));
        return;
    }
    for (const PaymentMethod &method : m_methods) {
        // m_chosen holds no value before the first choice and then equals no code, so every tile
        // starts unmarked.
        const bool chosen = m_chosen == method.code;
        auto *inner = new QWidget;
        auto *column = new QVBoxLayout(inner);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(8);

        auto *head = new QHBoxLayout;
        head->setSpacing(10);
        auto *mark = new QLabel(inner);
        mark->setPixmap(Icons::pixmap(chosen ? u"radio_button_checked" : u"radio_button_unchecked",
            chosen ? C::primary : C::secondary, 22, devicePixelRatioF()));
        head->addWidget(mark, 0, Qt::AlignTop);
        QLabel *name = labels::bold(method.name, AppTheme::TextRole::bodyLarge, inner);
        head->addWidget(name, 1);
        column->addLayout(head);

        // Only the chosen tile unfolds. Each detail is optional, and one that is absent or an
        // empty text adds no row: a method without an account number has no "Pay to" line.
        if (chosen) {
            if (method.description && !method.description->isEmpty()) {
                column->addWidget(
                    labels::text(*method.description, AppTheme::TextRole::bodyMedium, inner));
            }
            if (method.accountNumber && !method.accountNumber->isEmpty()) {
                column->addWidget(payToRow(*method.accountNumber, inner));
            }
            if (method.instructions && !method.instructions->isEmpty()) {
                column->addWidget(
                    labels::text(*method.instructions, AppTheme::TextRole::bodyMedium, inner));
            }
            if (method.qrImageUrl) {
                auto *qr = new WholePicture(*method.qrImageUrl, kQrHeight, inner);
                qr->setObjectName(QStringLiteral("qrImage"));
                qr->setCornerRadius(kCorner);
                qr->setHiddenOnFailure(true);
                column->addWidget(qr, 0, Qt::AlignLeft);
            }
        }
        // The handler keeps its own copy of the code, since the elements of m_methods are replaced
        // when the page is built again.
        const QString code = method.code;
        auto *tile = new QuibCard(
            inner, 14, [this, code] { chooseMethod(code); }, false, box);
        tile->setObjectName(QStringLiteral("method:") + method.code);
        tile->setAccessibleName(method.name);
        m_tiles->addWidget(tile);
    }
}

void SubmitPaymentScreen::renderProof()
{
    if (!m_proofBox) {
        return;
    }
    while (QLayoutItem *item = m_proofBox->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            // Out of the page at once; deleted later in case it is handling an event.
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        }
        delete item;
    }
    QWidget *box = m_proofBox->parentWidget();
    if (m_proof) {
        auto *preview = new CoverPicture(m_proof->path(), kPreviewHeight, box);
        preview->setObjectName(QStringLiteral("proofPreview"));
        m_proofBox->addWidget(preview);
    }
    m_choose
        = new QuibButton(m_proof ? QStringLiteral("Replace image") : QStringLiteral("Choose image"),
            {}, QuibVariant::secondary, QStringLiteral("image"), false, false, box);
    m_choose->setObjectName(QStringLiteral("chooseImage"));
    // During an upload the button gets no action; setBusy(false) gives it back.
    if (!m_busy) {
        m_choose->setOnPressed([this] { pickProof(); });
    }
    m_proofBox->addWidget(m_choose, 0, Qt::AlignLeft);
}

void SubmitPaymentScreen::chooseMethod(const QString &code)
{
    // Pressing the chosen tile again keeps the choice and spares the redraw.
    if (code == m_chosen) {
        return;
    }
    m_chosen = code;
    renderMethods();
}

bool SubmitPaymentScreen::useProofPicture(const QString &path)
{
    // The upload copy is made at once, so an unreadable file is reported when it is chosen and not
    // when the form is sent.
    std::unique_ptr<ScaledPicture> picture = ScaledPicture::prepare(path, kProofMaxWidth);
    if (!picture) {
        // The proof attached earlier, if there is one, stays in place together with its preview.
        setError(QStringLiteral("That picture could not be opened. Choose another one."));
        return false;
    }
    m_proof = std::move(picture);
    renderProof();
    return true;
}

void SubmitPaymentScreen::pickProof()
{
    if (m_busy) {
        return;
    }
    auto *dialog = new QFileDialog(window(), QStringLiteral("Choose a screenshot of your payment"));
    // Nobody keeps a pointer to the dialog; it deletes itself when closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setNameFilter(ScaledPicture::nameFilter());
    // A cancelled choice changes nothing.
    connect(dialog, &QFileDialog::fileSelected, this,
        [this](const QString &file) { useProofPicture(file); });
    // Returns at once; the result comes through the signal. With the screen as the connection's
    // context, a choice made after the screen has gone calls nothing.
    dialog->open();
}

void SubmitPaymentScreen::setError(const QString &text)
{
    // Stored as well as shown, because build() puts the message back into a new error box.
    m_error = text;
    if (m_errorBox) {
        payment_ui::setShownText(m_errorBox, text);
    }
}

void SubmitPaymentScreen::setBusy(bool busy)
{
    // Set before the widgets are touched, since renderProof() and build() read this flag and not
    // the state of a button.
    m_busy = busy;
    if (m_submit) {
        m_submit->setBusy(busy);
    }
    if (m_choose) {
        // An empty function takes the action away while an upload runs.
        m_choose->setOnPressed(busy ? std::function<void()>() : [this] { pickProof(); });
    }
    if (m_progress) {
        // Reset at both ends of an upload, so the next one does not start with the old bar.
        m_progress->setValue(0);
        m_progress->setVisible(busy);
    }
}

void SubmitPaymentScreen::setProgress(qint64 sent, qint64 total)
{
    // A total of 0 or less means the size is not known: the bar keeps its value and nothing is
    // divided by zero.
    if (m_progress && total > 0) {
        // 350000 of 1400000 bytes gives 25. The multiplication comes first because sent / total in
        // whole numbers would be 0 until the end.
        m_progress->setValue(int(std::clamp<qint64>(sent * 100 / total, 0, 100)));
    }
}

void SubmitPaymentScreen::submit()
{
    // Comes before the error is cleared, so a second press during an upload changes nothing at
    // all.
    if (m_busy) {
        return;
    }
    // The old message goes first; the checks below then show at most one new one, for the first
    // thing that is missing.
    setError({});
    if (!m_chosen) {
        setError(QStringLiteral("Choose the payment method you used."));
        return;
    }
    if (!m_proof) {
        setError(QStringLiteral("Attach a screenshot of your payment."));
        return;
    }
    QPointer<SubmitPaymentScreen> self(this);
    // Fetched while the screen is certain to exist, because upload() still needs the container
    // after the screen may have closed.
    ProviderContainer *container = &providers();
    const qint64 orderId = m_orderId;
    const QString code = *m_chosen;
    // Only the copies are trimmed; the fields keep the text as typed. Both reference and note may
    // be empty, as just the method and the proof are required here.
    const QString reference = m_reference.trimmed();
    const QString note = m_note.trimmed();
    // Shares ownership with the screen, so the file has an owner for as long as either of them
    // holds it.
    const std::shared_ptr<ScaledPicture> proof = m_proof;
    // The task captures copies and a guarded pointer, not the screen itself. upload() takes them
    // all by value, which puts them into the coroutine's own frame, where they survive each
    // suspension.
    actions::run(this,
        [self, container, orderId, code, reference, note, proof] {
            return upload(self, container, orderId, code, reference, note, proof);
        },
        { .setBusy = [this](bool busy) { setBusy(busy); },
            // Every failure shows in the box above the button, never as a notice.
            .onError
            = [this](const QString &message, const ApiException *) { setError(message); } });
}

QCoro::Task<> SubmitPaymentScreen::upload(QPointer<SubmitPaymentScreen> self,
    ProviderContainer *container, qint64 orderId, QString code, QString reference, QString note,
    std::shared_ptr<ScaledPicture> proof)
{
    // `proof` keeps the upload copy on disk until the request is done, even if the screen goes.
    // Named, not a temporary inside the co_await: g++ 12 destroys those twice.
    const MultipartForm::Progress progress = [self](qint64 sent, qint64 total) {
        // Progress can still be reported after the screen has closed; it is then dropped.
        if (self) {
            self->setProgress(sent, total);
        }
    };
    const QString path = proof->path();
    // If the request throws, nothing below runs: the screen stays open with its input and proof,
    // ready for another try.
    co_await container->read(paymentsRepositoryProvider)
        .submit(orderId, code, reference, note, path, progress);
    // Done before looking at the screen, because the payment has been sent either way and other
    // pages should show it.
    payments::refreshAfterPayment(*container, orderId);
    // The screen may have been closed during the wait, and everything from here on uses it.
    if (!self) {
        co_return;
    }
    self->m_proof.reset(); // sent: the private copy goes once this upload lets go of it
    showNotice(self, QStringLiteral("Payment submitted. Awaiting review."));
    // Without a navigator there is no page to leave, so the screen stays where it is.
    if (hasAppNavigator()) {
        appNavigator().popPage(self);
    }
}
