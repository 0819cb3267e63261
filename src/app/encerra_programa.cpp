/*
 * Runs the installed hook with the exit code, then always throws EProgramaEncerrado.
 */
#include "app/encerra_programa.h"

namespace {
std::function<void(int)> g_encerra;
}

void setEncerraPrograma(std::function<void(int)> hook) { g_encerra = std::move(hook); }

void EncerraPrograma(int codigo)
{
    if (g_encerra)
        g_encerra(codigo);
    throw EProgramaEncerrado(codigo);
}
