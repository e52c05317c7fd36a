#include "gui/cache/countries.h"

namespace Ui::countries
{
    const std::vector<Country>& get()
    {
        static const std::vector<Country> table = {
            {7, QStringLiteral("ru")},   {380, QStringLiteral("ua")}, {375, QStringLiteral("by")}, {7, QStringLiteral("kz")},
            {1, QStringLiteral("us")},   {1, QStringLiteral("ca")},   {44, QStringLiteral("gb")},  {49, QStringLiteral("de")},
            {33, QStringLiteral("fr")},  {39, QStringLiteral("it")},  {34, QStringLiteral("es")},  {351, QStringLiteral("pt")},
            {55, QStringLiteral("br")},  {420, QStringLiteral("cz")}, {421, QStringLiteral("sk")}, {48, QStringLiteral("pl")},
            {90, QStringLiteral("tr")},  {84, QStringLiteral("vn")},  {86, QStringLiteral("cn")},  {81, QStringLiteral("jp")},
            {82, QStringLiteral("kr")},  {91, QStringLiteral("in")},  {61, QStringLiteral("au")},  {64, QStringLiteral("nz")},
            {31, QStringLiteral("nl")},  {32, QStringLiteral("be")},  {41, QStringLiteral("ch")},  {43, QStringLiteral("at")},
            {45, QStringLiteral("dk")},  {46, QStringLiteral("se")},  {47, QStringLiteral("no")},  {358, QStringLiteral("fi")},
            {353, QStringLiteral("ie")}, {30, QStringLiteral("gr")},  {36, QStringLiteral("hu")},  {40, QStringLiteral("ro")},
            {359, QStringLiteral("bg")}, {381, QStringLiteral("rs")}, {385, QStringLiteral("hr")}, {386, QStringLiteral("si")},
            {370, QStringLiteral("lt")}, {371, QStringLiteral("lv")}, {372, QStringLiteral("ee")}, {373, QStringLiteral("md")},
            {374, QStringLiteral("am")}, {994, QStringLiteral("az")}, {995, QStringLiteral("ge")}, {996, QStringLiteral("kg")},
            {992, QStringLiteral("tj")}, {993, QStringLiteral("tm")}, {998, QStringLiteral("uz")}, {972, QStringLiteral("il")},
            {971, QStringLiteral("ae")}, {966, QStringLiteral("sa")}, {20, QStringLiteral("eg")},  {27, QStringLiteral("za")},
            {52, QStringLiteral("mx")},  {54, QStringLiteral("ar")},  {56, QStringLiteral("cl")},  {57, QStringLiteral("co")},
            {51, QStringLiteral("pe")},  {58, QStringLiteral("ve")},  {62, QStringLiteral("id")},  {60, QStringLiteral("my")},
            {63, QStringLiteral("ph")},  {65, QStringLiteral("sg")},  {66, QStringLiteral("th")},  {92, QStringLiteral("pk")},
            {98, QStringLiteral("ir")},  {964, QStringLiteral("iq")}, {212, QStringLiteral("ma")}, {213, QStringLiteral("dz")},
            {216, QStringLiteral("tn")}, {234, QStringLiteral("ng")}, {254, QStringLiteral("ke")}, {976, QStringLiteral("mn")},
            {354, QStringLiteral("is")}, {352, QStringLiteral("lu")}, {356, QStringLiteral("mt")}, {357, QStringLiteral("cy")},
        };
        return table;
    }
} // namespace Ui::countries
