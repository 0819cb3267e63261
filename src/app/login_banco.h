#pragma once
// The database logins, as settings of section VOVERER of the settings file in force. The
// defaults are the suite's fixed values. Never shown, logged or written anywhere.
//   Usuario_Banco / Senha_Banco / Papel_Banco: the program's login on both databases.
//   Usuario_Administrador / Senha_Administrador: the server administrator's login.
#include "app/TrataErros.h"

LoginBanco LoginConfigurado();
LoginBanco LoginAdministrador();
