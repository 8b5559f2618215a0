-- The game's texts in English and Chinese, from the table "match_texts.csv" (columns Key, en,
-- zh); the language is kept in the preferences.
local Texts = {}

local PREF = "match.language"
local tables = {en = {}, zh = {}}

function Texts.Load()
  local t = DataConfig.CreateDataConfig("match_texts.csv")
  for i = 0, t:GetCount() - 1 do
    local row, cells = t:GetFullDataByIndex(i), {}
    for j = 1, #row, 2 do cells[row[j]] = row[j + 1] end
    if cells.Key and cells.Key ~= "" then
      tables.en[cells.Key] = cells.en
      tables.zh[cells.Key] = cells.zh
    end
  end
  print("texts: " .. t:GetCount() .. " entries")
end

function Texts.Language()
  local lang = PlayerPrefs.GetString(PREF, "en")
  return tables[lang] and lang or "en"
end

function Texts.SetLanguage(lang)
  PlayerPrefs.SetString(PREF, lang)
  PlayerPrefs.Save()
end

-- The text of `key` in the current language, else in English, else the key itself (a table cut
-- short leaves cells empty); `...` fills its "%d"/"%s" places.
function Texts.Get(key, ...)
  local text = tables[Texts.Language()][key]
  if text == nil or text == "" then text = tables.en[key] end
  if text == nil or text == "" then text = key end
  if select("#", ...) > 0 then text = string.format(text, ...) end
  return text
end

return Texts
