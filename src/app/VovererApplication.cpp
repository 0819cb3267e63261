#include "app/VovererApplication.h"

#include "app/uAppException.h"
#include "platform/db/errors.h"
#include "platform/text/exceptions.h"
#include "platform/ui/messages.h"

namespace {
void caixaErro(const QString &texto)
{
    platform::ui::messageService().show(
        platform::ui::Message{QStringLiteral("Erro"), texto, platform::ui::Icon::Error, platform::ui::Ok});
}
} // namespace

bool VovererApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        if (appExceptionInstalada()) {
            TfrmAppException::instance().AppException(e);
        } else if (!dynamic_cast<const platform::db::EAbort *>(&e)) {
            const auto *pe = dynamic_cast<const platform::Exception *>(&e);
            caixaErro(pe ? pe->message() : QString::fromLocal8Bit(e.what()));
        }
    } catch (...) {
        caixaErro(QStringLiteral("Erro desconhecido."));
    }
    return false;
}
