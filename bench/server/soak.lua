-- Steady keep-alive load: every connection sends a request, waits for its answer, then pauses
-- PAUSE_MS before the next one. Nine in ten are the new-content check (a read), one in ten a
-- wallet update (a write). The player's form fields come from the environment.
local check = os.getenv("CHECK_BODY")
local currency = os.getenv("CURRENCY_BODY")
local pause = tonumber(os.getenv("PAUSE_MS") or "100")
local headers = { ["Content-Type"] = "application/x-www-form-urlencoded" }
local sent = 0

function request()
  sent = sent + 1
  if sent % 10 == 0 then
    return wrk.format("POST", "/Brisklane/ServerPHP/UpdateCurrency.php", headers, currency)
  end
  return wrk.format("POST", "/Brisklane/ServerPHP/CheckNewContent.php", headers, check)
end

function delay()
  return pause
end
