#include "support/test_registry.h"
#include "widgets/forms/form_field.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

class FormFieldTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The help and the error under a field are read together: their text starts in one line,
    // where the typed text starts.
    void helpAndErrorStartInLine()
    {
        FormField field(QStringLiteral("Cash box"));
        field.setHelp(QStringLiteral("Records say TZS 460,000"));
        field.setError(QStringLiteral("Enter an amount, or leave it empty."));
        field.resize(400, field.sizeHint().height());
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        const auto textLeft = [&field](QLabel *label) {
            return label->mapTo(&field, label->contentsRect().topLeft()).x();
        };
        QCOMPARE(textLeft(field.helpLabel()), textLeft(field.errorLabel()));
        QVERIFY(textLeft(field.helpLabel()) > field.input()->x());
    }
};

ZELQA_TEST(FormFieldTest);
#include "form_field_test.moc"
