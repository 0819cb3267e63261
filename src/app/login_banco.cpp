/*
 * Builds the database logins from the user's settings file key by key, so a missing key falls back
 * to its own default while the other keys keep their settings.
 */
#include "app/login_banco.h"

#include "platform/text/inifile.h"

namespace {

// An empty value counts as absent, so a key written with nothing after the equals sign still gets
// the default.
QString le(const platform::IniFile &ini, const char *chave, const QString &padrao)
{
    const QString v = ini.readString(QStringLiteral("VOVERER"), QString::fromLatin1(chave), QString());
    return v.isEmpty() ? padrao : v;
}

} // namespace

LoginBanco LoginConfigurado()
{
    const LoginBanco padrao = LoginPadrao();
    const platform::IniFile ini(ArquivoIniUsuario());
    return LoginBanco{le(ini, "Usuario_Banco", padrao.usuario), le(ini, "Senha_Banco", padrao.senha),
                      le(ini, "Papel_Banco", padrao.papel)};
}

LoginBanco LoginAdministrador()
{
    const platform::IniFile ini(ArquivoIniUsuario());
    return LoginBanco{le(ini, "Usuario_Administrador", QStringLiteral("SYSDBA")),
                      le(ini, "Senha_Administrador", QStringLiteral("plonkador")), QString()};
}
