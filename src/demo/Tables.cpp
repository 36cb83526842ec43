// The compiled-in tables. Everything here is built once at program start and never changes.
#include "demo/Tables.h"

#include <array>
#include <set>

namespace {

// Written order of the table; the map sorts it.
std::vector<ShaderTableEntry> writtenShaderRows() {
    return {shaderEntry("trivial"),       shaderEntry("compress"),    shaderEntry("vhs1"),
            shaderEntry("videofilter"),   shaderEntry("copy"),        shaderEntry("inv_copy"),
            shaderEntry("rgb"),           shaderEntry("hajnali_desat"), shaderEntry("cube_zshade"),
            shaderEntry("zshade"),        shaderEntry("masked"),      shaderEntry("misztikum"),
            shaderEntry("szinezo"),       shaderEntry("blur16")};
}

using NameLists = std::pair<std::vector<std::string>, std::vector<std::string>>;

std::vector<std::string> uniqueNames(const ShaderTable& table,
                                     std::vector<std::string> NameLists::*side) {
    std::vector<std::string> names;
    std::set<std::string> seen;
    for (const auto& [program, lists] : table) {
        for (const std::string& name : lists.*side) {
            if (seen.insert(name).second) names.push_back(name);
        }
    }
    return names;
}

constexpr std::array<std::string_view, 8> tortaNames = {
    "torta01b.png", "torta09b.png", "torta03.png", "torta02b.png",
    "torta04b.png", "torta08.png",  "torta07b.png", "torta05b.png"};
constexpr std::array<std::string_view, 4> tortaShortNames = {
    "torta01b.png", "torta03.png", "torta04b.png", "torta05b.png"};

}  // namespace

std::string_view Cycle::operator[](std::int64_t i) const {
    const auto length = static_cast<std::int64_t>(cy_names.size());
    const std::int64_t index = ((i % length) + length) % length;
    return cy_names[static_cast<std::size_t>(index)];
}

ShaderTableEntry shaderEntry(std::string_view program) {
    return {program, {std::string(program)}, {std::string(program)}};
}

ShaderTable makeShaderTable(const std::vector<ShaderTableEntry>& rows) {
    ShaderTable table;
    for (const ShaderTableEntry& row : rows) {
        table.insert_or_assign(std::string(row.ste_program), NameLists{row.ste_vertex, row.ste_fragment});
    }
    return table;
}

std::vector<std::string> vertexNamesOf(const ShaderTable& table) {
    return uniqueNames(table, &NameLists::first);
}

std::vector<std::string> fragmentNamesOf(const ShaderTable& table) {
    return uniqueNames(table, &NameLists::second);
}

// Defined in this order in one file, so each is built after what it is made from.
const ShaderTable shaderTable = makeShaderTable(writtenShaderRows());
const std::vector<std::string> vertexShaderNames = vertexNamesOf(shaderTable);
const std::vector<std::string> fragmentShaderNames = fragmentNamesOf(shaderTable);

const std::vector<std::string> textureFiles = {
    "busz_sutik.jpg", "hatosok.png",     "sok_busz.jpg",   "busz1_layer.png",
    "brimvale.png",   "kecske.jpg",      "kecske_mask.jpg", "Vendolin_szkroller2.jpg",
    "noise_4516.jpg", "dobokockak.png",  "nemtorta_dino.png", "felirat001.png",
    "fanklub01.png",  "nebula.jpg",      "torta10.png",    "torta11.png",
    "torta12.png",    "torta13.png",     "torta01b.png",   "torta09b.png",
    "torta03.png",    "torta02b.png",    "torta04b.png",   "torta08.png",
    "torta07b.png",   "torta05b.png"};

const std::vector<std::string> noiseCubeFaces(6, "Data/noise_4516.jpg");

const Cycle tortaCycle{tortaNames};
const Cycle tortaCycleShort{tortaShortNames};
