#pragma once
// What a benchmark run is asked for on its command line, and its bars: each a
// figure measured in the run against its limit, printed together at the end
// ("bar <what>=<figure> <= <limit> ok", or BROKEN).
#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace vexa::bench {

// The sizes given as arguments (the numbers among them), smallest first;
// 'porDefecto' when none is given.
inline std::vector<qint64> tamanosPedidos(int argc, char** argv, std::vector<qint64> porDefecto)
{
    std::vector<qint64> t;
    for (int i = 1; i < argc; ++i)
        if (QByteArray(argv[i]).toLongLong() > 0) t.push_back(QByteArray(argv[i]).toLongLong());
    if (t.empty()) t = std::move(porDefecto);
    std::sort(t.begin(), t.end());
    return t;
}

// How many times each size is measured: VEXA_BENCH_REPETICIONES, 3 unless set.
inline int repeticionesPedidas()
{
    return std::max(1, qEnvironmentVariableIsSet("VEXA_BENCH_REPETICIONES")
                           ? qEnvironmentVariableIntValue("VEXA_BENCH_REPETICIONES")
                           : 3);
}

class Barras {
public:
    // 'maximo': the figure must not exceed the limit (otherwise it must reach it).
    void agregar(const QString& que, double valor, double limite, bool maximo = true)
    {
        barras_.push_back({que, valor, limite, maximo});
    }
    // Prints every bar with the figure's 'decimales'; true when one is broken.
    bool imprimir(int decimales) const
    {
        bool rotas = false;
        for (const Barra& b : barras_) {
            const bool rota = b.maximo ? b.valor > b.limite : b.valor < b.limite;
            std::printf("bar %s=%.*f %s %.2f %s\n", qPrintable(b.que), decimales, b.valor, b.maximo ? "<=" : ">=",
                        b.limite, rota ? "BROKEN" : "ok");
            rotas = rotas || rota;
        }
        std::fflush(stdout);
        return rotas;
    }

private:
    struct Barra {
        QString que;
        double valor, limite;
        bool maximo;
    };
    std::vector<Barra> barras_;
};

} // namespace vexa::bench
