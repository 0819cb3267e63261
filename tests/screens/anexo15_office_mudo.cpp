// A stand-in for soffice.bin that takes the engine's connection and then stops answering: it
// listens on the pipe the office would (/tmp/OSL_PIPE_<uid>_<name>), accepts one connection
// and stops itself, as a hung office would hold it. It writes its process number to the file
// named by ANEXO15_MUDO_PID, when set. With ANEXO15_MUDO_DESLIGA set it hangs up at once
// instead, as an office that dies right then.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    std::string nome;
    const std::string chave = "--accept=pipe,name=";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind(chave, 0) == 0)
            nome = a.substr(chave.size(), a.find(';') - chave.size());
    }
    if (nome.empty())
        return 2;
    if (const char *arquivo = std::getenv("ANEXO15_MUDO_PID")) {
        if (FILE *f = std::fopen(arquivo, "w")) {
            std::fprintf(f, "%d\n", int(getpid()));
            std::fclose(f);
        }
    }
    sockaddr_un endereco{};
    endereco.sun_family = AF_UNIX;
    const std::string caminho = "/tmp/OSL_PIPE_" + std::to_string(geteuid()) + "_" + nome;
    std::strncpy(endereco.sun_path, caminho.c_str(), sizeof(endereco.sun_path) - 1);
    const int s = socket(AF_UNIX, SOCK_STREAM, 0);
    if (s < 0 || bind(s, reinterpret_cast<sockaddr *>(&endereco), sizeof(endereco)) != 0 || listen(s, 1) != 0)
        return 3;
    const int c = accept(s, nullptr, nullptr);
    unlink(caminho.c_str());
    if (c < 0)
        return 4;
    if (std::getenv("ANEXO15_MUDO_DESLIGA")) {
        close(c);
        return 0;
    }
    raise(SIGSTOP);
    pause();
    return 0;
}
