#pragma once
// Ending the program at once after a failed start-up check. The program installs a hook
// that leaves the process; tests install one that records the call. Library code never
// calls exit() itself.
#include <exception>
#include <functional>

// Raised after the hook returns, so that no later step of the start runs.
class EProgramaEncerrado : public std::exception {
public:
    explicit EProgramaEncerrado(int codigo) : m_codigo(codigo) {}
    const char *what() const noexcept override { return "programa encerrado"; }
    int codigo() const noexcept { return m_codigo; }

private:
    int m_codigo;
};

void setEncerraPrograma(std::function<void(int)> hook);
// Calls the hook, then raises EProgramaEncerrado.
[[noreturn]] void EncerraPrograma(int codigo = 1);
