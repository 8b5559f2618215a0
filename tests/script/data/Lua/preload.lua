-- The game of the host test: ready at the first poll.
require "HostGame"
return function() return true end
